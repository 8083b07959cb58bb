/*
 * Lets the person choose a row, or tick several, in a grid over a saved query and records the
 * choice in a print request. The make functions at the end build a picker and drop it again when
 * its list cannot be read. OK fills the request, from the current row or from a count of the
 * ticked rows, and passes it to the window that comes next; Cancel just closes. The grid and the
 * OK code share one record set, so code that walks the set must bring it back into step with the
 * grid.
 */
#include "printing/PrintingWindows.h"

#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/CommandButton.h"
#include "platform/widgets/ConflictQuestions.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/NameFinder.h"
#include "session/CurrentGroup.h"
#include "session/PrintEffects.h"
#include "session/PrintRequest.h"
#include "session/SavedQueries.h"
#include "session/Settings.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using widgets::CommandButton;

namespace printing {

// The pickers of whom-to-print: one person, one group, ticked groups, ticked people. Each reads
// its list over the connection its factory gives it and hands the request on to the printing
// options dialog, or to the workshop group board (with that connection) for a board request.

namespace {

// source names a saved query, not SQL text. The query may have to return more fields than columns
// shows, because OK also reads fields that have no column in the grid.
struct PickerSpec {
    const char* name;
    const char* title;
    const char* source;
    QList<db::GridColumn> columns;
    widgets::FinderKind finder;
};

// Common base of the pickers: the grid, its record set and the request. A constructor cannot
// return a failure, so a list that would not open is remembered in m_loadError, and loaded() has
// to be asked before the window is shown.
class Picker : public QDialog {
    Q_OBJECT
public:
    Picker(const PickerSpec& spec, session::PrintRequest request, db::Connection connection)
        : m_request(std::move(request)), m_finderKind(spec.finder), m_connection(std::move(connection))
    {
        setObjectName(QLatin1String(spec.name));
        setWindowTitle(QString::fromUtf8(spec.title));
        m_grid = new widgets::DataGrid(this);
        m_grid->setObjectName(QStringLiteral("grdList"));
        m_grid->setColumns(spec.columns);
        m_grid->setMinimumSize(ui::twipsToPixels(6600, 3600));
        ui::current().setPointer(ui::Pointer::Arrow);
        // The settler is in place before the set opens, so no edit can meet a conflict without it.
        m_list.setConflictSettler(&m_conflicts);
        // The query is tried only over an open connection, so the error kept is that of the step
        // that failed first. The window is built to the end either way.
        if (!m_connection.isOpen())
            m_loadError = m_connection.error();
        else if (!m_list.open(m_connection.database(), session::savedQuery(QString::fromLatin1(spec.source))))
            m_loadError = m_list.lastError();
        m_grid->setRecordSet(&m_list);
    }
    ~Picker() override
    {
        // The grid is a child widget, which the QWidget base destroys only after the members of
        // this class are gone. Without this line it would still point to m_list when m_list no
        // longer exists.
        m_grid->setRecordSet(nullptr);
        m_list.close();
    }

    // Whether the list could be read; when not, the person was told and the picker cancels.
    bool loaded()
    {
        if (m_loadError.isEmpty())
            return true;
        ui::current().message(QStringLiteral("The list could not be read. %1").arg(m_loadError), ui::Buttons::Ok,
                              ui::Icon::Exclamation, windowTitle());
        return false;
    }

    // Called at the end of a derived constructor, when its widgets are in the layout: the size
    // hint depends on them, and centring depends on the final size.
    void finishLayout(QLayout* layout)
    {
        setLayout(layout);
        resize(sizeHint());
        ui::current().centre(this);
    }

    void find()
    {
        // The search can leave the grid on another row, so rowChanged() runs afterwards and a
        // derived picker can bring its buttons up to date.
        widgets::findInGrid(m_finderKind, m_grid);
        rowChanged();
    }

    void cancel() { close(); }

    widgets::DataGrid* grid() const { return m_grid; }
    db::RecordSet& list() { return m_list; }
    const db::Connection& connection() const { return m_connection; }

protected:
    // Empty here because a picker with ticks needs no current row; SinglePicker overrides it to
    // switch its OK button.
    virtual void rowChanged() {}

    // The window after this one, for the request as this picker completed it.
    std::unique_ptr<QWidget> next() const { return makePrintingOptionsOrBoard(m_request, m_connection); }

    // Starts as the caller's request. OK adds the choice to it, and the fields it does not touch
    // travel on as they were given.
    session::PrintRequest m_request;

private:
    widgets::FinderKind m_finderKind;
    widgets::DataGrid* m_grid = nullptr;
    db::Connection m_connection;  // before the record set, which it outlives
    widgets::ConflictQuestions m_conflicts;  // before the record set, which asks it
    db::RecordSet m_list;
    QString m_loadError;
};

// One person or one group: OK takes the current row.
class SinglePicker : public Picker {
    Q_OBJECT
public:
    SinglePicker(const PickerSpec& spec, session::PrintRequest request, db::Connection connection, const char* okName,
                 const char* findName, const char* cancelName)
        : Picker(spec, std::move(request), std::move(connection))
    {
        m_ok = new CommandButton(QLatin1String(okName), QStringLiteral("&OK"), this);
        m_ok->setDefault(true);
        auto* find = new CommandButton(QLatin1String(findName), QStringLiteral("&Find"), this);
        auto* cancel = new CommandButton(QLatin1String(cancelName), QStringLiteral("&Cancel"), this);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_ok);
        buttons->addWidget(find);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout;
        layout->addWidget(grid(), 1);
        layout->addLayout(buttons);
        finishLayout(layout);
        connect(m_ok, &QPushButton::clicked, this, [this] { ok(); });
        connect(find, &QPushButton::clicked, this, [this] { this->find(); });
        connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });
        connect(grid(), &widgets::DataGrid::currentRowChanged, this, [this](int) { rowChanged(); });
        // Sets the first state of OK, so an empty list opens with it disabled. Inside a
        // constructor the virtual call reaches this class's own version, which needs m_ok to exist
        // already.
        rowChanged();
    }

    void ok()
    {
        // The same test that enables the button is made again here, so take() is not called
        // without a record to read.
        if (!hasRow())
            return;
        // The row goes into the request first, so takeGroupFrom works on a request that already
        // names the chosen person or group.
        take(list());
        session::takeGroupFrom(m_request);
        session::beepWhenSoundOn();
        // The lambda holds its own copies of the request and the connection, so making the next
        // window does not depend on this picker still existing.
        ui::current().closeAndShow(this, [r = m_request, c = connection()] {
            return makePrintingOptionsOrBoard(r, c);
        });
    }

protected:
    // Copies the chosen row into m_request. ok() calls it only after hasRow() has held, so an
    // override may read fields at once.
    virtual void take(db::RecordSet& row) = 0;
    // The grid must have a current row and the record set must stand on a record. An empty list
    // fails this test, as does a set moved past either end.
    bool hasRow() { return grid()->currentRow() >= 0 && !list().eof() && !list().bof(); }
    // No person or group is taken from no row.
    void rowChanged() override { m_ok->setEnabled(hasRow()); }

private:
    QPushButton* m_ok = nullptr;
};

class frmPrintIndividual : public SinglePicker {
    Q_OBJECT
public:
    // The query must also return PartID and Form, which take() reads although the grid has no
    // column for them.
    frmPrintIndividual(session::PrintRequest request, db::Connection connection)
        : SinglePicker(PickerSpec{"frmPrintIndividual", "Choose an individual", "qryNames",
                                  {{QStringLiteral("Full Name"), QStringLiteral("FullName")},
                                   {QStringLiteral("Company/Organization and Group"), QStringLiteral("CompanyGroup"),
                                    db::GridColumn::Kind::Text, false, true, -1}},
                                  widgets::FinderKind::People},
                       std::move(request), std::move(connection), "SSCommand3", "SSCommand2", "SSCommand1")
    {
    }

protected:
    void take(db::RecordSet& row) override
    {
        m_request.partID = row.value(QStringLiteral("PartID")).toLongLong();
        // Only the exact capital letter M sets the flag; any other value, a null included, clears
        // it.
        m_request.formM = row.value(QStringLiteral("Form")).toString() == QLatin1String("M");
    }
};

class frmPrintGroup : public SinglePicker {
    Q_OBJECT
public:
    frmPrintGroup(session::PrintRequest request, db::Connection connection)
        : SinglePicker(PickerSpec{"frmPrintGroup", "Choose a group", "qryCompanyGroup",
                                  {{QStringLiteral("Company/Organization and Group"), QStringLiteral("CompanyGroup"),
                                    db::GridColumn::Kind::Text, false, true, -1},
                                   {QStringLiteral("Form"), QStringLiteral("Form"), db::GridColumn::Kind::Text, false,
                                    true, 5}},
                                  widgets::FinderKind::Groups},
                       std::move(request), std::move(connection), "SSCommand2", "cmdFind", "SSCommand1")
    {
    }

protected:
    void take(db::RecordSet& row) override
    {
        // The request keeps the group number in 16 bits, so it has to lie between -32768 and
        // 32767; 40000, for example, would turn into -25536.
        m_request.groupID = qint16(row.value(QStringLiteral("GroupID")).toInt());
        // The form letter decides two flags here, formM and formPCI, while the individual picker
        // sets formM alone.
        const session::FormFlags form =
            session::formFlagsOf(session::formKindOfLetter(row.value(QStringLiteral("Form")).toString()));
        m_request.formM = form.formM;
        m_request.formPCI = form.formPCI;
    }
};

// Ticked groups or ticked people: each tick is written to the data file as it is set.
class MultiPicker : public Picker {
    Q_OBJECT
public:
    // tickField is used both to find the grid column and to read and write the record set, so one
    // of the spec's columns must be bound to the same field.
    MultiPicker(const PickerSpec& spec, session::PrintRequest request, db::Connection connection,
                const char* tickField, session::PrintScope scope, const char* instructions, const char* okName,
                const char* okCaption, const char* cancelName, const char* cancelCaption, const char* resetName,
                const QString& mixedWarning)
        : Picker(spec, std::move(request), std::move(connection)), m_tickField(QLatin1String(tickField)), m_scope(scope),
          m_mixedWarning(mixedWarning)
    {
        grid()->setEditable(true);
        auto* label = new QLabel(QString::fromUtf8(instructions), this);
        label->setObjectName(QStringLiteral("lblInstructions"));
        label->setWordWrap(true);
        auto* ok = new CommandButton(QLatin1String(okName), QString::fromUtf8(okCaption), this);
        ok->setDefault(true);
        auto* cancel = new CommandButton(QLatin1String(cancelName), QString::fromUtf8(cancelCaption), this);
        auto* reset = new CommandButton(QLatin1String(resetName), QStringLiteral("&Reset"), this);
        auto* find = new CommandButton(QStringLiteral("cmdFind"), QStringLiteral("&Find"), this);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(reset);
        buttons->addWidget(find);
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout;
        layout->addWidget(label);
        layout->addWidget(grid(), 1);
        layout->addLayout(buttons);
        finishLayout(layout);
        connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
        connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });
        connect(reset, &QPushButton::clicked, this, [this] { this->reset(); });
        connect(find, &QPushButton::clicked, this, [this] { this->find(); });
        connect(grid()->model(), &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    // A change signal covers a range of columns. With the tick column at 1, a
                    // range of 0 to 1 goes on to the commit and a range of 0 to 0 is ignored.
                    const int column = grid()->columnOf(m_tickField);
                    if (m_writing || column < from.column() || column > to.column())
                        return;
                    // Qt sends an empty role list when any role may have changed, so an empty list
                    // counts as a possible tick.
                    if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
                        return;
                    // The commit can change the model and raise this same signal again; the flag
                    // makes that inner call return at once instead of committing recursively.
                    m_writing = true;
                    grid()->commit();
                    m_writing = false;
                });
    }

    // Clears the tick of the rows one by one in the data file, not just on the screen. Cancel
    // afterwards does not bring the ticks back.
    void reset()
    {
        // An edit still open in the grid is committed before the loop starts moving the shared
        // record set.
        grid()->commit();
        db::RecordSet& set = list();
        const int rows = set.count();
        for (int row = 0; row < rows; ++row) {
            if (!set.moveTo(row) || !set.edit())
                break;
            set.setValue(m_tickField, 0);
            // The error text is read before cancelUpdate() drops the unfinished edit. The loop
            // ends there, and the rows already cleared stay cleared.
            if (!set.update()) {
                ui::current().message(set.lastError(), ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle());
                set.cancelUpdate();
                break;
            }
        }
        // The loop has moved the set and changed rows behind the grid's back, so the set returns
        // to its first row and the grid reads it again.
        set.moveFirst();
        grid()->reload();
    }

    void ok()
    {
        // If the last edit cannot be written, the window stays open and the request is unchanged,
        // since the count below reads the record set.
        if (!grid()->commit())
            return;
        m_request.printScope = m_scope;
        session::beepWhenSoundOn();
        // Counts the ticked rows by form. Only an exact G counts as Form G, and everything else
        // falls to the other side, so two G rows and one M row give 2 and 1 and lead to the
        // warning.
        int formG = 0, otherForms = 0;
        db::RecordSet& set = list();
        for (bool row = set.moveFirst(); row; row = set.moveNext()) {
            if (set.value(m_tickField).toInt() == 0)
                continue;
            if (set.value(QStringLiteral("Form")).toString() == QLatin1String("G"))
                ++formG;
            else
                ++otherForms;
        }
        // The count ran the shared set to its end, so it goes back to the first row and the grid
        // is told to follow.
        set.moveFirst();
        grid()->followRecordSet();
        if (formG > 0 && otherForms > 0) {
            if (ui::current().message(m_mixedWarning, ui::Buttons::YesNo, ui::Icon::None,
                                      QStringLiteral("Multiple Form Warning"))
                == ui::Answer::No) {
                // Answering No drops the request with the picker, but the ticks stay in the data
                // file, where they were written as they were set.
                cancel();
                return;
            }
            // Printed in Form M style; the run still covers only what was ticked.
            m_request.formM = true;
        } else {
            // At most one of the counts is above zero here: three G rows give false, two M rows
            // give true, and no ticks at all give false.
            m_request.formM = otherForms > 0;
        }
        session::takeGroupFrom(m_request);
        // This picker stays open until showModal() returns and closes only then, whereas
        // SinglePicker hands its own closing and the next window to one call.
        ui::current().showModal(next());
        close();
    }

private:
    QString m_tickField;
    session::PrintScope m_scope;
    QString m_mixedWarning;
    // True only while the change handler's own commit is running.
    bool m_writing = false;
};

// Second part of both mixed-form warnings; each caller puts its own first sentence, with a closing
// space, before it. It is read as Latin-1, so characters outside that set would come out wrong.
const char* const kMixedTail =
    "You can only print reports in one form's style. If you continue, on the upcoming Printing Options screen you "
    "will have to choose either Form G or Form M (we suggest Form M, which should be the default) for this print "
    "job. Continue?";

}  // namespace

namespace {

// The pickers start their own chain when whom-to-print has no connection to give.
db::Connection frontEnd(const db::Connection& given)
{
    return db::Connection::reuseOrOpen(given, db::kFrontEndSource);
}

// A picker whose list cannot be read closes as Cancel does.
std::unique_ptr<QWidget> readable(std::unique_ptr<Picker> w)
{
    // loaded() has already shown the reason by the time it returns false. The picker is destroyed
    // on return, and the caller gets a null pointer that it must be ready for.
    if (!w->loaded()) {
        w->cancel();
        return nullptr;
    }
    return w;
}

}  // namespace

std::unique_ptr<QWidget> makePrintIndividualWindow(const session::PrintRequest& request,
                                                   const db::Connection& connection)
{
    return readable(std::make_unique<frmPrintIndividual>(request, frontEnd(connection)));
}

std::unique_ptr<QWidget> makePrintGroupWindow(const session::PrintRequest& request,
                                              const db::Connection& connection)
{
    return readable(std::make_unique<frmPrintGroup>(request, frontEnd(connection)));
}

// The tick field PrintGroup appears twice, as a grid column and as the tickField argument, and the
// two must stay the same. The query must also return Form, which has no column here but is read
// when OK counts the ticks.
std::unique_ptr<QWidget> makeAdHocGroupWindow(const session::PrintRequest& request,
                                              const db::Connection& connection)
{
    return readable(std::make_unique<MultiPicker>(
        PickerSpec{"frmAdHocGroup", "Choose Multiple Groups", "qryCompanyGroup",
                   {{QStringLiteral("Company/Organization and Group"), QStringLiteral("CompanyGroup"),
                     db::GridColumn::Kind::Text, false, true, -1},
                    {QStringLiteral("Print?"), QStringLiteral("PrintGroup"), db::GridColumn::Kind::Flag}},
                   widgets::FinderKind::Groups},
        request, frontEnd(connection), "PrintGroup", session::PrintScope::SelectedGroups,
        "Click the Print? box for each group you want to print", "SSCommand1",
        "&OK", "SSCommand2", "&Cancel", "SSCommand3",
        QStringLiteral("You have selected both Form G and Form M groups. ") + QLatin1String(kMixedTail)));
}

// Works as the group version does, with PrintIndividual as the tick field. The form is read from
// each person's row, so this query has to return Form as well.
std::unique_ptr<QWidget> makeAdHocIndiWindow(const session::PrintRequest& request,
                                             const db::Connection& connection)
{
    return readable(std::make_unique<MultiPicker>(
        PickerSpec{"frmAdHocIndi", "Choose Multiple Individuals", "qryAllData",
                   {{QStringLiteral("Name"), QStringLiteral("Name"), db::GridColumn::Kind::Text, false, true},
                    {QStringLiteral("Company/Organization and Group"), QStringLiteral("CompanyGroup"),
                     db::GridColumn::Kind::Text, false, true, -1},
                    {QStringLiteral("Print?"), QStringLiteral("PrintIndividual"), db::GridColumn::Kind::Flag}},
                   widgets::FinderKind::People},
        request, frontEnd(connection), "PrintIndividual", session::PrintScope::SelectedPeople,
        "Click in the Print? box to check off whom you would like to include",
        "OKButton", "OK", "CancelButton", "Cancel", "SSCommand1",
        QStringLiteral("You have selected people from both Form G and Form M groups. ") + QLatin1String(kMixedTail)));
}

}  // namespace printing

#include "Pickers.moc"
