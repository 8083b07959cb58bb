/*
 * Builds the chooser dialogs, holds the overhead slot table and adds the catalogue's entries to
 * the Help menu. Each factory creates one dialog, puts its own controls into the body layout and
 * calls finishLoad last, then passes ownership to the caller through the unique_ptr. The report,
 * handout and tip factories also set the shared gRequestSource to 0 as they load, so merely
 * opening one of them changes print state; the workshop factory leaves it alone.
 */
#include "catalogue/CatalogueWindows.h"

#include "session/PrintRequest.h"
#include "platform/ui/Ui.h"
#include "session/Settings.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// These windows are stand-ins until the choosers are built: each does on load what the main
// window relies on, and nothing more.

std::array<std::array<QString, 4>, 21> gOverheadTable;

// Clears all 84 cells in place, the unused row 0 included, so references to the table or its rows
// stay valid.
void resetOverheadTable()
{
    for (auto& row : gOverheadTable)
        for (QString& cell : row)
            cell.clear();
}

namespace {

// The position of a code is also the number in its check box's name, so reordering this list would
// make chkType0 to chkType15 stand for other types.
const char* const kTypeCodes[16] = {"ENFJ", "ENFP", "ENTJ", "ENTP", "ESFJ", "ESFP", "ESTJ", "ESTP",
                                    "INFJ", "INFP", "INTJ", "INTP", "ISFJ", "ISFP", "ISTJ", "ISTP"};

// The common frame of the choosers: a vertical layout that a factory fills through body(). The
// calls must run constructor, own controls, finishLoad, because the Close button goes below
// whatever the layout holds by then.
class ChooserStandIn : public QDialog, public ui::Activatable {

    Q_OBJECT
public:
    ChooserStandIn(const QString& name, const QString& title)
    {
        setObjectName(name);
        setWindowTitle(title);
        m_layout = new QVBoxLayout(this);
        m_layout->addWidget(new QLabel(QStringLiteral("This chooser is not available in this build yet.")));
    }
    QVBoxLayout* body() { return m_layout; }
    // The arrow pointer and the centred window of every chooser's load.
    void finishLoad()
    {
        auto* close = new QPushButton(QStringLiteral("Close"));
        close->setObjectName(QStringLiteral("cmdClose"));
        // As the default button, Close also answers the Enter key.
        close->setDefault(true);
        // Closing only hides the dialog, since delete-on-close is not set; the holder of the
        // unique_ptr destroys it.
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        m_layout->addWidget(close, 0, Qt::AlignRight);
        ui::current().setPointer(ui::Pointer::Arrow);
        // The size is settled before centring, so that the position suits the finished window.
        adjustSize();
        ui::current().centre(this);
    }
    void activate() override
    {
        if (m_focusOnActivate)
            m_focusOnActivate->setFocus();
    }
    // May stay null, in which case activate() leaves the focus where it is. The widget must belong
    // to this dialog, which deletes it; this pointer owns nothing.
    QWidget* m_focusOnActivate = nullptr;

private:
    QVBoxLayout* m_layout;
};

// The layout must really be a QBoxLayout, because the cast below is not checked at run time. The
// label and the edit have no parent until their row joins the dialog's layout, which then makes
// the dialog their owner.
QLineEdit* addLineEdit(QLayout* layout, const QString& name, const QString& label)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label));
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    row->addWidget(edit);
    static_cast<QBoxLayout*>(layout)->addLayout(row);
    return edit;
}

}  // namespace

std::unique_ptr<QWidget> makeMultipleChooser()
{
    auto w = std::make_unique<ChooserStandIn>(QStringLiteral("frmMultipleChooser"),
                                              QStringLiteral("Choose Reports to Print"));
    gRequestSource = 0;
    // Both fields start from this one text, so a cutoff of 30 shows 30 twice; after that they are
    // independent of each other.
    const QString cutOff = QString::number(gCutOff);
    addLineEdit(w->body(), QStringLiteral("numCutoff"), QStringLiteral(" Cutoff = "))->setText(cutOff);
    addLineEdit(w->body(), QStringLiteral("numUser"), QStringLiteral("High Scores - Scores >="))->setText(cutOff);
    w->finishLoad();
    return w;
}

std::unique_ptr<QWidget> makeHandoutChooser()
{
    auto w = std::make_unique<ChooserStandIn>(QStringLiteral("frmHandoutChooser"),
                                              QStringLiteral("Additional Handouts"));
    gRequestSource = 0;
    auto* grid = new QGridLayout;
    for (int i = 0; i < 16; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(kTypeCodes[i]));
        box->setObjectName(QStringLiteral("chkType%1").arg(i));
        box->setChecked(false);
        // Fills the grid column by column, four types to each: i = 6 (ESTJ) lands in row 2, column
        // 1.
        grid->addWidget(box, i % 4, i / 4);
    }
    w->body()->addLayout(grid);
    w->finishLoad();
    return w;
}

std::unique_ptr<QWidget> makeTipChooser()
{
    auto w = std::make_unique<ChooserStandIn>(QStringLiteral("frmTipChooser"),
                                              QStringLiteral("Choose Your Trainer Tips"));
    gRequestSource = 0;
    w->finishLoad();
    return w;
}

std::unique_ptr<QWidget> makeWorkshopChooser()
{
    auto w = std::make_unique<ChooserStandIn>(QStringLiteral("frmWorkshop"),
                                              QStringLiteral("Workshop Choices"));
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->addTab(new QWidget, QStringLiteral("EI Exercises"));
    w->body()->addWidget(tabs);
    // The tab control takes the focus on each activation, not just on the first showing.
    w->m_focusOnActivate = tabs;
    w->finishLoad();
    return w;
}

void fillCatalogueMenus(const CatalogueMenus&)
{
    // The catalogue's entries come with the catalogue itself.
}

// Needs a valid menu, which becomes the owner of the new actions. Each call appends the entries
// again, so call it once per menu.
void addCatalogueHelpItems(QMenu* help)
{
    struct Item {
        const char* name;
        const char* caption;
    };
    static const Item items[] = {{"mnuFeedbackForm", "&RaduRer Feedback Form"},
                                 {"mnuSubmission", "Exercise &Submission Form"},
                                 {"mnuGlossary", "&Glossary"},
                                 {"mnuReadings", "&Suggested Readings"}};
    for (const Item& item : items) {
        QAction* action = help->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        QObject::connect(action, &QAction::triggered, [] {
            ui::current().message(QStringLiteral("Printing handouts is not available in this build yet."));
        });
    }
}

#include "CatalogueWindows.moc"
