#include "catalogue/Choosers.h"

#include "catalogue/ChooserDialog.h"
#include "session/PrintRequest.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// "Workshop Choices": 78 workshop items on ten tabs. Each box writes one element of
// gWorkshopFlags; the element is the item's number in the workshop batch, not its place on the
// screen, so the table below keeps both.

namespace {

const ChooserSpec kSpec{"frmWorkshop", "Workshop Choices", nav::Window::WorkshopChooser, reqWorkshopChooser,
                        nav::Window::HowManyPrint, "Choose at least one item!", false};

struct Box {
    int element;  // of the tab's control array: the box is named "<array><element>"
    const char* caption;
    int flag;     // element of gWorkshopFlags
};

struct Tab {
    const char* caption;
    const char* array;
    bool inOneRow;  // the presentation notes stand side by side; every other tab is one column
    std::vector<Box> boxes;  // in the order they stand, top (or left) first
};

const std::vector<Tab>& tabs()
{
    static const std::vector<Tab> t{
        {"EI Exercises", "chkEI", false,
         {{1, "The Ideal Weekend - Basics", 8},
          {2, "Loose Lips Sink Ships - Basics", 9},
          {3, "The Continuum - Basics", 10},
          {4, "The Moving Continuum - Beyond Basics", 11},
          {5, "Organizational Energy Assessment - Beyond Basics", 12},
          {6, "Getting to Know You...and Me - Beyond Basics", 13},
          {7, "Speak Up/Bite Your Tongue - Beyond Basics", 14},
          {8, "The Gift of Perception - Beyond Basics", 73}}},
        {"SN Exercises", "chkSN", false,
         {{1, "Describe a Picture - Basics", 15},
          {2, "Describe (Anything) - Basics", 16},
          {3, "Spaghetti and Meatballs - Basics", 17},
          {4, "On the Road Again - Basics", 18},
          {5, "The Continuum - Basics", 19},
          {6, "Trainer Gone Mad - Basics", 23},
          {11, "Let's Take a Walk - Basics", 78},
          {7, "The Moving Continuum - Beyond Basics", 20},
          {8, "Teacher's Dilemma - Beyond Basics", 21},
          {9, "Getting to Know You...and Me - Beyond Basics", 22},
          {10, "Advantages and Disadvantages - Beyond Basics", 72}}},
        {"TF Exercises", "chkTF", false,
         {{1, "Go, Team, Go - Basics", 24},
          {2, "The Continuum - Basics", 25},
          {3, "Define \"A Concept\" - Basics", 26},
          {4, "Receiving Feedback - Basics", 27},
          {5, "The Moving Continuum - Beyond Basics", 28},
          {6, "Putting Up a Good Fight - Beyond Basics", 29},
          {7, "Little League Dilemma - Beyond Basics", 30},
          {8, "Decisions in the Rear View Mirror - Beyond Basics", 31},
          {9, "Getting to Know You...and Me - Beyond Basics", 32}}},
        {"JP Exercises", "chkJP", false,
         {{1, "Lifestyles of the Js and Ps - Basics", 33},
          {2, "J/P Fishbowl - Basics", 34},
          {3, "Pick-Up Sticks - Basics", 35},
          {4, "The Continuum - Basics", 36},
          {5, "Magical Mystery Tour - Basics", 66},
          {6, "The Moving Continuum - Beyond Basics", 37},
          {7, "Putting Private Preferences Public - Beyond Basics", 38},
          {8, "Getting to Know You...and Me - Beyond Basics", 39},
          {9, "Loosen Up/Tighten Up - Beyond Basics", 40}}},
        {"Presentation Notes", "chkNotes", true, {{1, "EI", 62}, {2, "SN", 63}, {3, "TF", 64}, {4, "JP", 65}}},
        {"Temperaments", "chkTemperaments", false,
         {{1, "Creative Temperaments - Basics", 41},
          {2, "Beware of Temperament - Basics", 42},
          {3, "Temperament Symbols - Basics", 43},
          {4, "The Foolproof List - Basics", 44},
          {5, "Temperament Airport - Basics", 68},
          {6, "High Performing Teams and TA - Beyond Basics", 45},
          {7, "Dictating Dos and Don'ts - Beyond Basics", 46},
          {8, "Unique Workplace Contributions - Beyond Basics", 47},
          {9, "Creative Problem Solving - Beyond Basics", 67},
          {10, "Change Ain't What It Used To Be - Beyond Basics", 74},
          {11, "Team Building - Beyond Basics", 76}}},
        {"Designs", "chkDesigns", false,
         {{1, "Half-Day Introductory Workshop", 1},
          {2, "One Day Introductory Workshop", 2},
          {3, "Pelk's Famous Eight Group: Half/One Day", 3},
          {4, "Pelk's Famous Eight Group: Less Than Half-Day", 4},
          {5, "Pelk's Famous Eight Group: Underrepresented Preferences", 5},
          {6, "Pelk's Famous Eight Group: Small Group (6-12 Participants)", 6},
          {7, "Design Ideas When There Is Not Adequate Time", 7}}},
        {"Organizational Applications", "chkOrganization", false,
         {{1, "Dudu Vevirod Visual Aids - Basics", 48},
          {7, "Change Ain't What It Used To Be - Beyond Basics", 75},
          {2, "Organizational Analysis - Type as Template", 49},
          {3, "Job Performance Analysis - Type as Template", 50},
          {4, "Developing a Vision Statement - Type as Template", 51},
          {5, "Facing Organizational Issues - Type as Template", 52},
          {6, "Organizational Cultural Scavenger Hunt - Type as Template", 53}}},
        {"Team Applications", "chkTeam", false,
         {{1, "Teamwork Profiles - Beyond Basics", 54},
          {2, "Diagnosing the Type Table - Beyond Basics", 55},
          {3, "Creative Problem Solving - Beyond Basics", 69},
          {4, "Communication - Beyond Basics", 70},
          {5, "Decision Making - Beyond Basics", 71},
          {8, "Temperament Team Building - Beyond Basics", 77},
          {6, "The Horseshoe - Type as Template", 56},
          {7, "Teaming by Four Letter Type - Type as Template", 57}}},
        {"Personal Applications", "chkPersonal", false,
         {{1, "Know Thyself Profile - Basics", 58},
          {2, "Korvaning Through Life - Type as Template", 59},
          {3, "Individual Strengths and Weaknesses - Type as Template", 60},
          {4, "Typological Mirror...Mirror on the Wall - Type as Template", 61}}},
    };
    return t;
}

// Ten tabs do not fit side by side above a page of readable width, so the tabs stand on the left,
// one under the other, with their captions written across as usual.
class TabsAcross : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_TabBarTab)
            s.transpose();
        return s;
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_TabBarTabLabel) {
            if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
                QStyleOptionTab across(*tab);
                across.shape = QTabBar::RoundedNorth;
                QProxyStyle::drawControl(element, &across, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

class frmWorkshop : public ChooserDialog {

    Q_OBJECT
public:
    frmWorkshop() : ChooserDialog(kSpec)
    {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("SSTab1"));
        m_tabs->setTabPosition(QTabWidget::West);
        // Owned by the window, so that it outlives the tab bar that uses it.
        auto* across = new TabsAcross;
        across->setParent(this);
        m_tabs->tabBar()->setStyle(across);
        for (const Tab& tab : tabs())
            m_tabs->addTab(makePage(tab), QString::fromUtf8(tab.caption));
        m_tabs->setCurrentIndex(0);

        auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
        ok->setObjectName(QStringLiteral("OKButton"));
        auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("CancelButton"));
        connect(ok, &QPushButton::clicked, this, &frmWorkshop::ok);
        // Cancel leaves the flags and the request as they were.
        connect(cancel, &QPushButton::clicked, this, &QDialog::close);

        auto* buttons = new QVBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addStretch();
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(m_tabs, 1);
        layout->addLayout(buttons);
        finishLoad();
    }

    void activate() override { m_tabs->setFocus(); }

private:
    QWidget* makePage(const Tab& tab)
    {
        auto* page = new QWidget;
        QBoxLayout* column = new QVBoxLayout(page);
        QBoxLayout* boxes = column;
        if (tab.inOneRow) {
            boxes = new QHBoxLayout;
            column->addLayout(boxes);
        }
        for (const Box& b : tab.boxes) {
            auto* box = new QCheckBox(QString::fromUtf8(b.caption), page);
            box->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(tab.array)).arg(b.element));
            boxes->addWidget(box);
            m_boxes.push_back({box, b.flag});
        }
        if (tab.inOneRow)
            boxes->addStretch();
        column->addStretch();
        return page;
    }

    void ok()
    {
        PrintRequest request = startRequest();
        for (const auto& [box, flag] : m_boxes)
            request.flags.gWorkshopFlags[size_t(flag)] = take(box);
        handOver(request);
    }

    QTabWidget* m_tabs = nullptr;
    std::vector<std::pair<QCheckBox*, int>> m_boxes;
};

}  // namespace

std::unique_ptr<QWidget> makeWorkshopChooser() { return std::make_unique<frmWorkshop>(); }

#include "frmWorkshop.moc"
