/*
 * Builds two windows in which a left and a right person are picked from the same list and reports
 * are ticked, then passes the choice on as a print request. A ChooserDef holds what differs
 * between the windows, PairChooser does the work for both, and makeChooser picks the class by
 * PartnerKind. The constructor opens one record set for each grid over a shared connection.
 * Pressing OK commits edited names, writes the pair and only then hands over the request; a
 * failure at either of the first two steps leaves the window open.
 */
#include "catalogue/PairChoosers.h"

#include "catalogue/ChooserDialog.h"
#include "platform/widgets/CommandButton.h"
#include "platform/widgets/NameFinder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/Ui.h"
#include "printing/CouplesDatabase.h"
#include "printing/PairChooserTable.h"
#include "session/Navigator.h"
#include "session/PrintRequest.h"
#include "session/SavedQueries.h"
#include "session/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using widgets::CommandButton;

namespace catalogue {

namespace {

using printing::PairChoice;
using printing::PartnerKind;

// The boxes come from the shared table, in flag order (flag 1 first).
struct ChooserDef {
    ChooserSpec spec;
    // Decides the boxes shown, the request field that takes their ticks and the window class.
    PartnerKind kind;
    // Heading of the first-name column in the left grid only; the right grid has a fixed one.
    const char* leftFirstNameCaption;
    // Whether names in the left grid can be edited; the right grid is editable in both windows.
    bool leftEditable;
};

// A function-local static keeps one address until the program ends. PairChooser stores a reference
// to it and accept captures its address, so this must not become a temporary.
const ChooserDef& couplesDef()
{
    static const ChooserDef d{{"frmCounselling", "Counseling Reports and Handouts",
                               session::Window::CounsellingChooser, session::RequestSource::Couples,
                               session::Window::HowManyPrint,
                               "Choose at least one handout or report!", false},
                              PartnerKind::Couples,
                              "First Name", false};
    return d;
}

// Differs from couplesDef in behaviour too: the left grid is editable, and the kind makes accept
// fill workRelItems instead of couplesItems.
const ChooserDef& workplaceDef()
{
    static const ChooserDef d{{"frmWorkRelationships", "Workplace Relationships",
                               session::Window::WorkRelationshipsChooser, session::RequestSource::Workplace,
                               session::Window::HowManyPrint,
                               "Choose at least one handout or report!", false},
                              PartnerKind::Workplace,
                              "First name", true};
    return d;
}

// Declared ahead because accept builds a fresh window through it, while its body needs the two
// classes derived from PairChooser.
std::unique_ptr<QWidget> makeChooser(const ChooserDef& def, const db::Connection& connection);

// What the two pair choosers share; each window is one of the classes below it.
class PairChooser : public ChooserDialog {
    Q_OBJECT
public:
    // Widgets come first and the lists last, so a failed open still leaves a complete window with
    // empty grids, and m_loadError keeps the reason for activate.
    PairChooser(const ChooserDef& def, db::Connection connection)
        : ChooserDialog(def.spec), m_def(def), m_connection(std::move(connection))
    {
        // The workplace window can be resized, minimised and maximised.
        if (def.kind == PartnerKind::Workplace)
            setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

        m_you = makeGrid("TDBGridYou", "Print report(s) for...", QLatin1String(def.leftFirstNameCaption),
                         def.leftEditable);
        m_partner = makeGrid("TDBGridPartner", "Working with...", QStringLiteral("First Name"), true);

        auto* reports = new QVBoxLayout;
        auto* documents = new QVBoxLayout;
        reports->addWidget(boldLabel("Which Report(s):"));
        documents->addWidget(boldLabel("Which Handout(s):"));
        // Boxes are appended in table order because accept numbers them by position. Reports and
        // handouts share that numbering: if the second row is a handout, it is still box 1 and
        // item 2, although it stands in the other column.
        for (const PairChoice& c : printing::pairChoices(def.kind)) {
            auto* box = new QCheckBox(QString::fromUtf8(c.caption), this);
            box->setObjectName(QLatin1String(c.box));
            box->setChecked(false);
            (c.document ? documents : reports)->addWidget(box);
            m_boxes.append(box);
        }
        // Kept out of m_boxes, where it would be sent as one more numbered item; accept stores it
        // as bothPartners.
        m_both = new QCheckBox(QStringLiteral("Print for both people?"), this);
        m_both->setObjectName(QStringLiteral("chkBoth"));
        reports->addSpacing(8);
        reports->addWidget(m_both);
        reports->addStretch(1);
        documents->addStretch(1);

        auto* findLeft = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("Find &Left"), this);
        auto* findRight = new CommandButton(QStringLiteral("SSCommand4"), QStringLiteral("Find &Right"), this);
        auto* cancel = new CommandButton(QStringLiteral("SSCommand3"), QStringLiteral("&Cancel"), this);
        auto* ok = new CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&OK"), this);
        // A twip is 1/1440 inch, so at 96 dots per inch 1215 by 495 comes to 81 by 33 pixels.
        for (QPushButton* b : {findLeft, findRight, cancel, ok})
            b->setFixedSize(ui::twipsToPixels(1215, 495));
        ok->setDefault(true);
        connect(findLeft, &QPushButton::clicked, this,
                [this] { widgets::findInGrid(widgets::FinderKind::People, m_you); });
        connect(findRight, &QPushButton::clicked, this,
                [this] { widgets::findInGrid(widgets::FinderKind::People, m_partner); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::close);
        connect(ok, &QPushButton::clicked, this, [this] { accept(); });
        auto* buttons = new QGridLayout;
        buttons->addWidget(findLeft, 0, 0);
        buttons->addWidget(findRight, 0, 1);
        buttons->addWidget(cancel, 1, 0);
        buttons->addWidget(ok, 1, 1);

        // The grid has four columns: each person list spans two of them, and below stand the
        // reports in column 0, the buttons across 1 and 2, and the handouts in 3.
        auto* layout = new QGridLayout(this);
        layout->addWidget(m_you, 0, 0, 1, 2);
        layout->addWidget(m_partner, 0, 2, 1, 2);
        layout->addLayout(reports, 1, 0);
        layout->addLayout(buttons, 1, 1, 1, 2, Qt::AlignTop | Qt::AlignHCenter);
        layout->addLayout(documents, 1, 3);
        layout->setRowStretch(0, 1);
        // SetFixedSize ties the window to the size hint of its layout, so the resize further down
        // shapes the workplace window alone.
        if (def.kind == PartnerKind::Couples)
            layout->setSizeConstraint(QLayout::SetFixedSize);

        // The same query is opened twice because each grid needs a current row of its own; one
        // shared set could not stand on two people at once. The chain stops at the first failure
        // and keeps that error.
        if (!m_connection.isOpen())
            m_loadError = m_connection.error();
        else if (!m_youList.open(m_connection.database(), session::savedQuery(QStringLiteral("qryAllData"))))
            m_loadError = m_youList.lastError();
        else if (!m_partnerList.open(m_connection.database(), session::savedQuery(QStringLiteral("qryAllData"))))
            m_loadError = m_partnerList.lastError();
        if (m_loadError.isEmpty()) {
            m_you->setRecordSet(&m_youList);
            m_partner->setRecordSet(&m_partnerList);
        }
        resize(ui::twipsToPixels(9360, 6600));
        ui::current().centre(this);
    }

    // The grids are child widgets, which the QWidget base destroys only after the members of this
    // class are gone. Detaching them here keeps them from pointing at destroyed record sets in
    // between.
    ~PairChooser() override
    {
        m_you->setRecordSet(nullptr);
        m_partner->setRecordSet(nullptr);
        m_youList.close();
        m_partnerList.close();
    }

    void activate() override
    {
        if (m_loadError.isEmpty() || m_loadShown)
            return;
        // Set before the message opens, so a further call made while it is on screen returns at
        // the test above.
        m_loadShown = true;
        ui::current().message(QStringLiteral("The people of the current data file could not be listed. %1").arg(m_loadError),
                              ui::Buttons::Ok, ui::Icon::Critical);
    }

private:
    // The window owns the grid as its parent. Both grids read the same two fields; firstName
    // changes the heading, not the field.
    widgets::DataGrid* makeGrid(const char* name, const char* caption, const QString& firstName, bool editable)
    {
        auto* grid = new widgets::DataGrid(this);
        grid->setObjectName(QLatin1String(name));
        grid->setCaption(QLatin1String(caption));
        db::GridColumn last{QStringLiteral("Last Name"), QStringLiteral("LAST_NAME")};
        db::GridColumn first{firstName, QStringLiteral("FIRST_NAME")};
        last.width = -1;
        first.width = -1;
        grid->setColumns({last, first});
        grid->setEditable(editable);
        return grid;
    }

    QLabel* boldLabel(const char* text)
    {
        auto* label = new QLabel(QLatin1String(text), this);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        return label;
    }

    // A row can be read only from an open set that stands on a record. An empty list or one that
    // failed to open gives false, and accept then asks for a choice.
    static bool current(const db::RecordSet& set) { return set.isOpen() && !set.bof() && !set.eof(); }

    // The values are matched by position: first name, EI, SN, TF and JP of the left person, then
    // the same five of the right one. They are all strings, so a swapped entry would still compile
    // and mix the two people up.
    static printing::CouplePair pairOf(const db::RecordSet& you, const db::RecordSet& partner)
    {
        auto v = [](const db::RecordSet& s, const char* f) { return s.value(QLatin1String(f)).toString(); };
        return {v(you, "FIRST_NAME"),     v(you, "EI"),      v(you, "SN"),      v(you, "TF"),
                v(you, "JP"),             v(partner, "FIRST_NAME"), v(partner, "EI"), v(partner, "SN"),
                v(partner, "TF"),         v(partner, "JP")};
    }

    void accept() override
    {
        // A corrected name is kept before the pair is read from the rows.
        if (!m_you->commit() || !m_partner->commit())
            return;
        if (!current(m_youList) || !current(m_partnerList)) {
            ui::current().message(QStringLiteral("Choose a person under \"Print report(s) for...\" and one under "
                                                 "\"Working with...\" first."),
                                  ui::Buttons::Ok, ui::Icon::Exclamation);
            return;
        }
        session::PrintRequest request = startRequest();
        request.ticked.bothPartners = m_both->isChecked();
        QString error;
        // Comes before the hand-over, so a pair that could not be saved starts nothing; the
        // request is local and is dropped on return.
        if (!printing::writeCouplePair(pairOf(m_youList, m_partnerList), &error)) {
            ui::current().message(error, ui::Buttons::Ok, ui::Icon::Critical);
            return;
        }
        // Item i + 1 is box i.
        session::PairNumbers& own =
            m_def.kind == PartnerKind::Couples ? request.ticked.couplesItems : request.ticked.workRelItems;
        // The reference leads into the request itself, so these calls fill what handOver receives.
        // Unticked boxes are set as well, to false.
        for (int i = 0; i < m_boxes.size(); ++i)
            own.set(i + 1, m_boxes[i]->isChecked());
        // Shown again after an empty choice, it keeps its connection.
        const ChooserDef* def = &m_def;
        // The factory can run after this window is gone, so it captures the static definition and
        // a copy of the connection, but not this.
        handOver(request, [def, c = m_connection] { return makeChooser(*def, c); });
    }

    const ChooserDef& m_def;
    widgets::DataGrid* m_you = nullptr;
    widgets::DataGrid* m_partner = nullptr;
    QList<QCheckBox*> m_boxes;
    QCheckBox* m_both = nullptr;
    db::Connection m_connection;  // before the record sets, which it outlives
    db::RecordSet m_youList, m_partnerList;
    QString m_loadError;
    bool m_loadShown = false;
};

class frmCounselling final : public PairChooser {
public:
    explicit frmCounselling(db::Connection connection) : PairChooser(couplesDef(), std::move(connection)) {}
};

class frmWorkRelationships final : public PairChooser {
public:
    explicit frmWorkRelationships(db::Connection connection) : PairChooser(workplaceDef(), std::move(connection)) {}
};

// The chooser starts its own chain when its caller has no connection to give.
std::unique_ptr<QWidget> makeChooser(const ChooserDef& def, const db::Connection& connection)
{
    // The result is not tested here: the PairChooser constructor checks isOpen and activate tells
    // the user.
    db::Connection c = db::Connection::reuseOrOpen(connection, db::kFrontEndSource);
    if (def.kind == PartnerKind::Couples)
        return std::make_unique<frmCounselling>(std::move(c));
    return std::make_unique<frmWorkRelationships>(std::move(c));
}

}  // namespace

std::unique_ptr<QWidget> makeCounsellingChooser(const db::Connection& connection)
{
    return makeChooser(couplesDef(), connection);
}

std::unique_ptr<QWidget> makeWorkRelationshipsChooser(const db::Connection& connection)
{
    return makeChooser(workplaceDef(), connection);
}

}  // namespace catalogue

#include "PairChoosers.moc"
