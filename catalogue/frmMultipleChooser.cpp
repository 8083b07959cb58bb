/*
 * Creates a check box for each row of reportsChooserWindowOrder, arranges them by object name in
 * two columns, and turns the ticks and two cut-off scores into a print request. The boxes are made
 * before anything is laid out, since the layout code finds them through box(). OK first checks the
 * cut-offs, then copies ticks and texts into the request and hands it over. The other buttons,
 * apart from Cancel, close this window for another one and leave the ticks behind.
 */
#include "catalogue/Choosers.h"

#include "catalogue/ChooserDialog.h"
#include "platform/widgets/CommandButton.h"
#include "printing/ReportsChooserTable.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using widgets::CommandButton;

namespace catalogue {

// The chooser of the group and individual reports. Its boxes stand in two columns, the leading
// boxes in bold with their members indented beneath; two buttons lead on to the pair choosers and
// two never-visible ones to the study chooser and the workshop board.

namespace {

const ChooserSpec kSpec{"frmMultipleChooser", "Choose Reports to Print", session::Window::MultipleChooser,
                        session::RequestSource::ReportChooser, session::Window::WhoPrint,
                        "Choose at least one report!", true};

using printing::ChooserReport;

class frmMultipleChooser : public ChooserDialog {

    Q_OBJECT
public:
    frmMultipleChooser() : ChooserDialog(kSpec)
    {
        // One box per row and in the same order, because okPressed pairs m_reports[i] with
        // m_boxes[i]. A new table row also needs a place in the layout below: a box that no layout
        // takes in stays in the top left corner of the window.
        for (const ChooserReport* r : m_reports) {
            auto* box = new QCheckBox(QString::fromUtf8(r->caption), this);
            box->setObjectName(QLatin1String(r->box));
            m_boxes.append(box);
        }
        m_roster = cutOffBox("numCutoff");
        m_high = cutOffBox("numUser");

        // Lone and leading boxes in bold, members indented in the normal font.
        QFont bold = font();
        bold.setBold(true);
        // The names must match the table exactly, since box() ends the program on an unknown one.
        // The list affects only the font; which boxes select others is settled by the
        // linkSelectAll calls.
        const QList<QCheckBox*> leads{box("chkTypeChart0"), box("chkTypeChart1"), box("chkGenderNumber"),
                                      box("chkTeamProfile"), box("chkProfiles15"), box("chkTeamwork0"),
                                      box("chkOpposites2"), box("chkUser0"), box("chkReportForm11"),
                                      box("chkReportForm0"), box("chkHighScores"), box("chkLabel"),
                                      box("chkEnvelopeLabels"), box("chkCertificate"), box("chkNameTag"),
                                      box("chkNameTagType"), box("chkRosters10")};
        for (QCheckBox* b : leads)
            b->setFont(bold);

        // The boxes were created as children of the dialog and move into this frame when its
        // layouts take them in. Looking them up through m_boxes works before and after that move.
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("Frame1"));
        auto* columns = new QHBoxLayout(frame);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        left->setSpacing(2);
        right->setSpacing(2);
        columns->addLayout(left);
        columns->addSpacing(12);
        columns->addLayout(right);

        auto lone = [&](QVBoxLayout* column, const char* name) { column->addWidget(box(name)); };
        // Puts the leading box on a line of its own and each member on an indented line below,
        // then links them so that the leading box can select the rest. The lambdas capture by
        // reference and are used only inside this constructor.
        auto group = [&](QVBoxLayout* column, const char* all, std::initializer_list<const char*> members) {
            column->addWidget(box(all));
            QList<QCheckBox*> list;
            for (const char* m : members) {
                list.append(box(m));
                column->addLayout(indented({box(m)}));
            }
            linkSelectAll(box(all), list);
        };

        for (const char* name : {"chkTypeChart0", "chkTypeChart1", "chkGenderNumber", "chkTeamProfile"})
            lone(left, name);
        group(left, "chkProfiles15", {"chkQK14", "chkQKAW13", "chkVelmora12", "chkStress0", "chkTempProfile"});
        group(left, "chkTeamwork0", {"chkTeamComm", "chkTeamConflict", "chkTeamGoal", "chkTeamLead", "chkTeamProblem"});
        left->addStretch();

        // The opposites in two rows of two: E/I and T/F, then S/N and J/P.
        right->addWidget(box("chkOpposites2"));
        right->addLayout(indented({box("chkEI4"), box("chkTF1")}));
        right->addLayout(indented({box("chkSN3"), box("chkJP16")}));
        // Linked by hand because group() gives each member its own line, while here two share one.
        linkSelectAll(box("chkOpposites2"), {box("chkEI4"), box("chkSN3"), box("chkTF1"), box("chkJP16")});
        lone(right, "chkUser0");
        auto* cutOffLabel = new QLabel(QStringLiteral(" Cutoff = "), frame);
        cutOffLabel->setObjectName(QStringLiteral("sivbLB1"));
        cutOffLabel->setBuddy(m_roster);
        // The cut-off stands below its report, not beside it, so the label and the field are
        // indented like members.
        right->addLayout(indented({cutOffLabel, m_roster}));
        right->addLayout(row({box("chkReportForm11"), box("chkReportForm0")}));
        right->addLayout(row({box("chkHighScores"), m_high}));
        for (const char* name : {"chkLabel", "chkEnvelopeLabels", "chkCertificate", "chkNameTag", "chkNameTagType"})
            lone(right, name);
        group(right, "chkRosters10", {"chkName9", "chkType8", "chkTemperament5", "chkFunction7", "chkDominant6"});
        right->addStretch();

        auto* ok = new CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&OK"), this);
        auto* cancel = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Cancel"), this);
        auto* workplace = new CommandButton(QStringLiteral("SSCommand4"), QStringLiteral("&Workplace"), this);
        auto* relational = new CommandButton(QStringLiteral("SSCommand5"), QStringLiteral("&Relational"), this);
        // Never shown: the workshop board and the study chooser are reached only from here.
        auto* board = new CommandButton(QStringLiteral("cmdDragDrop"), QStringLiteral("&Drag-Drop Workshop Groups"), this);
        auto* study = new CommandButton(QStringLiteral("SSCommand3"), QStringLiteral("Pelk's Study"), this);
        // Hidden explicitly, as child widgets would otherwise appear together with the window. The
        // layout gives hidden buttons no room, so the visible ones close up.
        board->setVisible(false);
        study->setVisible(false);
        ok->setDefault(true);
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {static_cast<QPushButton*>(ok), static_cast<QPushButton*>(cancel),
                               static_cast<QPushButton*>(workplace), static_cast<QPushButton*>(relational),
                               static_cast<QPushButton*>(board), static_cast<QPushButton*>(study)}) {
            b->setFixedWidth(90);
            buttons->addWidget(b);
        }
        buttons->addStretch();

        auto* layout = new QHBoxLayout(this);
        layout->addWidget(frame, 1);
        layout->addLayout(buttons);

        connect(ok, &QPushButton::clicked, this, [this] { okPressed(); });
        connect(cancel, &QPushButton::clicked, this, [this] { close(); });
        // Goes straight to the other chooser: no request is started, and neither the ticks nor the
        // cut-offs are checked.
        connect(workplace, &QPushButton::clicked, this, [this] {
            ui::current().closeAndShow(this, session::windowFactory(session::Window::WorkRelationshipsChooser));
        });
        connect(relational, &QPushButton::clicked, this, [this] {
            ui::current().closeAndShow(this, session::windowFactory(session::Window::CounsellingChooser));
        });
        connect(board, &QPushButton::clicked, this, [this] {
            // Starts from a fresh single() request and not from startRequest, so what is ticked
            // here does not travel with it; only the source is set before the next window gets it.
            session::PrintRequest request = session::PrintRequest::single();
            request.requestSource = session::RequestSource::Board;
            ui::current().closeAndShow(this, session::windowFactory(session::Window::WhoPrint, request));
        });
        connect(study, &QPushButton::clicked, this,
                [this] { ui::current().closeAndShow(this, session::windowFactory(session::Window::StudyChooser)); });
        // Comes last, when the boxes, links and buttons are in place.
        finishLoad();
    }

private:
    // Searches by object name, which is the box name from the table. It never returns null: a
    // misspelt name ends the program with a message, and since the constructor looks up its names
    // at once, that shows as soon as the window opens.
    QCheckBox* box(const char* name) const
    {
        for (QCheckBox* b : m_boxes)
            if (b->objectName() == QLatin1String(name))
                return b;
        qFatal("frmMultipleChooser: no box %s", name);
    }

    // Both cut-off fields start with the session's cut-off. Five characters leave room for more
    // than two digits, so an entry such as 100 can be typed and is then caught by cutOffsUsable.
    QLineEdit* cutOffBox(const char* name)
    {
        auto* edit = new QLineEdit(QString::number(session::gCutOff), this);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(5);
        edit->setFixedWidth(40);
        return edit;
    }

    // The stretch at the end keeps the widgets together at the left. The layout has no parent
    // until the caller adds it to a column.
    static QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
    {
        auto* r = new QHBoxLayout;
        for (QWidget* w : widgets)
            r->addWidget(w);
        r->addStretch();
        return r;
    }

    static QHBoxLayout* indented(std::initializer_list<QWidget*> widgets)
    {
        QHBoxLayout* r = row(widgets);
        // Inserted at index 0, so the 20 pixels come before the first widget.
        r->insertSpacing(0, 20);
        return r;
    }

    // A cut-off box of a ticked report that holds no usable score (a whole number from 0 to 99,
    // or nothing) is named, and the chooser stays open on it. The box of a report not printed is
    // not read by the batch, so whatever it holds stops nothing.
    bool cutOffsUsable()
    {
        const struct {
            QLineEdit* edit;
            const char* report;
            const char* caption;
        } boxes[] = {{m_roster, "chkUser0", "User-Defined Cutoff Roster"},
                     {m_high, "chkHighScores", "High Scores - Scores >="}};
        // The roster is tested before the high scores, and the first bad field ends the check, so
        // the user sees one message at a time.
        for (const auto& b : boxes) {
            const QString typed = b.edit->text().trimmed();
            // Any one of three reasons lets a field pass: its report is not ticked, it is blank,
            // or it holds a score. With "chkUser0" ticked, "100" is refused and a field of spaces
            // passes, because the text is trimmed first.
            if (!box(b.report)->isChecked() || typed.isEmpty() || session::cutOffScore(typed))
                continue;
            ui::current().message(QStringLiteral("The cut-off score of \"%1\" must be a whole number from 0 to 99, "
                                                 "or left empty.")
                                      .arg(QLatin1String(b.caption)),
                                  ui::Buttons::Ok, ui::Icon::Exclamation);
            b.edit->setFocus();
            b.edit->selectAll();
            return false;
        }
        return true;
    }

    void okPressed()
    {
        if (!cutOffsUsable())
            return;
        session::PrintRequest request = startRequest();
        session::TickedItems& ticked = request.ticked;
        // Both texts go along even when their report is not ticked. They are trimmed as in
        // cutOffsUsable, so for a ticked report the text that was checked is the text that is
        // sent.
        ticked.highScoreCutOff = m_high->text().trimmed();
        ticked.rosterCutOff = m_roster->text().trimmed();
        // A row without an item has a box on screen but no place in the request, so it is skipped;
        // the test also guards the dereference. Unticked reports are written too, as false.
        for (size_t i = 0; i < m_reports.size(); ++i)
            if (m_reports[i]->item)
                ticked.reports.set(*m_reports[i]->item, m_boxes[int(i)]->isChecked());
        handOver(request);
    }

    // Filled before the constructor body starts and const afterwards, which keeps its indexes in
    // step with m_boxes.
    const std::vector<const ChooserReport*> m_reports = printing::reportsChooserWindowOrder();
    QList<QCheckBox*> m_boxes;  // in the order of m_reports
    // Cut-off of the "chkUser0" report, sent as rosterCutOff.
    QLineEdit* m_roster = nullptr;
    // Cut-off of the "chkHighScores" report, sent as highScoreCutOff.
    QLineEdit* m_high = nullptr;
};

}  // namespace

std::unique_ptr<QWidget> makeMultipleChooser() { return std::make_unique<frmMultipleChooser>(); }

}  // namespace catalogue

#include "frmMultipleChooser.moc"
