#include "entry/AnswerCommands.h"

#include "entry/ValidateEntry.h"
#include "entry/frmDataEntry.h"
#include "platform/files/InputFile.h"
#include "platform/text/MonthDayYear.h"
#include "platform/widgets/BoundControls.h"
#include "scoring/AnswerImports.h"
#include "scoring/AnswerSheetGrid.h"
#include "session/CurrentGroup.h"
#include "session/Navigator.h"
#include "session/PersonHandover.h"
#include "session/ScoringState.h"
#include "session/Settings.h"

#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace entry {

using session::Field;
using scoring::FormKind;

namespace {

// The boxes a scoring result fills: letters, scores, inconsistency figures and the points.
QList<Field> resultFields()
{
    QList<Field> fields;
    for (int s = 0; s < 4; ++s)
        fields << session::letterField(s) << session::scoreField(s) << session::discrepField(s);
    for (int p = 0; p < 8; ++p)
        fields << session::rawField(p) << session::rawDiscrepField(p);
    return fields;
}

const QString kImportTitle = QStringLiteral("CPP Import Selection");

// The take date of an answer file ("MM/DD/YY") in the date box's own form; text that is no such
// date goes in as it stands, for the save's checks to refuse.
QString takeDateText(const QString& fileDate)
{
    const QDate date = text::monthDayYear(fileDate);
    if (!date.isValid())
        return fileDate;
    return QLocale().toString(date, widgets::dateDisplayFormat());
}

// Some 150 characters a sheet: hundreds of thousands of sheets, more than any scanner run makes.
constexpr qint64 kScannerFileLimit = qint64(64) << 20;

scoring::PoleCounts counted(const scoring::AnswerKey& key, const scoring::AnswerColumn& answers, bool man)
{
    session::scoring().gAnswers.pass1 = answers;
    return scoring::CountPolePoints(key, answers, man);
}

}  // namespace

AnswerCommands::AnswerCommands(frmDataEntry& window, const DataEntryButtons& buttons, QGroupBox* answerFrame)
    : QObject(&window), m_window(window), m_scoreRaw(buttons.scoreRaw), m_frame(answerFrame)
{
    connect(buttons.scoring, &QPushButton::clicked, this, &AnswerCommands::cmdScoringClick);
    connect(buttons.importCpp, &QPushButton::clicked, this, &AnswerCommands::cmdImportCPPClick);
    connect(buttons.scan, &QPushButton::clicked, this, &AnswerCommands::cmdScanClick);
}

// The letters, scores and figures into their boxes and the points into the raw points boxes.
void AnswerCommands::writeScoringResult(const scoring::ScoringResult& r, bool emptyZeroFigures)
{
    for (int s = 0; s < 4; ++s) {
        m_window.setText(session::letterField(s), r.letters[std::size_t(s)]);
        m_window.setText(session::scoreField(s), QString::number(r.scores[std::size_t(s)]));
        const qint16 figure = r.inconsistencies[std::size_t(s)];
        m_window.setText(session::discrepField(s),
                         figure == 0 && emptyZeroFigures ? QString() : QString::number(figure));
    }
    // Record order E I S N T F J P; the result holds pole order I E S N T F J P.
    constexpr scoring::Pole order[] = {scoring::PoleE, scoring::PoleI, scoring::PoleS, scoring::PoleN,
                                       scoring::PoleT, scoring::PoleF, scoring::PoleJ, scoring::PoleP};
    for (int i = 0; i < 8; ++i) {
        m_window.setText(session::rawField(i), QString::number(r.polePoints[order[i]]));
        m_window.setText(session::rawDiscrepField(i), QString::number(r.wordPairPoints[order[i]]));
    }
}

// Hand-off ---------------------------------------------------------------------------------------

void AnswerCommands::cmdScoringClick()
{
    session::PersonHandover& h = session::handover();
    h.gFirstName = m_window.text(Field::FirstName);
    h.gLastName = m_window.text(Field::LastName);
    h.gGender = m_window.text(Field::Gender);
    const bool formM = m_window.formKind() == session::FormKind::M;
    // Typing a sheet twice is wasted without a key to score it with.
    if (!scoring::keyForScoring(formM ? FormKind::M : FormKind::G))
        return;
    session::scoring().gScored = 1;
    // The answer window takes this one's place; when it closes this window is shown again and,
    // active again, takes the result (activate()).
    const session::Window sheet = formM ? session::Window::ScoringM : session::Window::Scoring2;
    if (std::unique_ptr<QWidget> window = session::makeWindow(sheet))
        ui::current().showModalAside(&m_window, std::move(window));
    m_window.askFormGGender();
    m_scoreRaw->hide();
}

// Answer panel -----------------------------------------------------------------------------------

void AnswerCommands::openAnswerPanel()
{
    if (!m_panel) {
        m_frame->setTitle(QStringLiteral("Scoring: Form M"));
        QFont bold = m_frame->font();
        bold.setBold(true);
        m_frame->setFont(bold);
        m_frame->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(m_frame);
        m_panel = new scoring::AnswerSheetGrid(scoring::SheetKind::FormMPanel, m_frame);
        layout->addWidget(m_panel);
        m_panel->lblFirstName->setText(QStringLiteral("Name"));
        m_panel->lblCompany->setText(QStringLiteral("Company"));
        m_panel->lblCompany->hide();
        connect(m_panel->cmdDone, &QPushButton::clicked, this, &AnswerCommands::answerPanelDone);
        connect(m_panel->cmdCancel, &QPushButton::clicked, this, &AnswerCommands::answerPanelCancel);
    }
    // Opens as the Form M window does: an empty sheet, pass 1, the record's gender.
    for (int item = 1; item <= 93; ++item)
        m_panel->setBoxText(item, QString());
    m_panel->entry().load(m_window.text(Field::Gender));
    m_frame->move(ui::twipsToPixels(1800, 0).width(), 0);
    m_frame->resize(m_frame->sizeHint());
    m_frame->show();
    m_frame->raise();
    m_panel->focusBox(1);
}

// Scored by the Form M key and rules whatever the group's form kind. The result is stored only
// through the person's checks, as Save stores it (a Form G group's checks refuse Form M scores):
// stored unchecked, it would put records into the data file that the window itself calls wrong.
// What is not stored is taken back out of the boxes and not handed back.
void AnswerCommands::answerPanelDone()
{
    const QString title = QStringLiteral("Scoring: Form M");
    scoring::AnswerSheetEntry& entry = m_panel->entry();
    if (entry.scoreIt() != scoring::AnswerSheetEntry::Outcome::Scored)
        return;
    if (!m_window.hasRecord()) {
        ui::current().message(QStringLiteral("There is no person to keep these answers with: add one first."),
                              ui::Buttons::Ok, ui::Icon::Exclamation, title);
        return;
    }
    const QString gender = entry.gender();
    const QList<Field> shown = resultFields();
    QStringList before;
    for (Field f : shown)
        before << m_window.text(f);
    const auto takeBack = [&] {
        for (int i = 0; i < shown.size(); ++i)
            m_window.setText(shown[i], before[i]);
    };
    writeScoringResult(entry.result(), false);
    if (!ValidateEntry(m_window, gender)) {
        takeBack();
        ui::current().message(QStringLiteral("The scored result was not stored: this person's checks refused it. "
                                             "The boxes show what they held before; the answers stay in the panel."),
                              ui::Buttons::Ok, ui::Icon::Exclamation, title);
        return;
    }
    QList<QPair<QString, QVariant>> answers;
    for (int item = 1; item <= 93; ++item)
        answers.append({QStringLiteral("Q%1").arg(item, 2, 10, QLatin1Char('0')), m_panel->boxText(item)});
    QString why;
    if (!m_window.storeRecord(answers, &why)) {
        takeBack();
        ui::current().message(QStringLiteral("The scored result and the answers could not be stored.\n\n%1\n\nThe "
                                             "boxes show what they held before; the answers stay in the panel.")
                                  .arg(why),
                              ui::Buttons::Ok, ui::Icon::Critical, title);
        return;
    }
    scoring::handBackResult(entry.result(), gender);
    m_frame->hide();
}

void AnswerCommands::answerPanelCancel()
{
    session::scoring().gScored = 0;
    m_frame->hide();
}

// Answer-file import -----------------------------------------------------------------------------

// Every group takes the records, scored by the Form M key and rules; the checks of the group's form
// kind decide at Save which are stored.
void AnswerCommands::cmdImportCPPClick()
{
    ui::OpenFileRequest request;
    request.initialFolder = session::gDataPath;
    request.filters = {{QStringLiteral("*.r04 files"), QStringLiteral("*.r04")},
                       {QStringLiteral("All Files"), QStringLiteral("*.*")}};
    request.mustExist = true;
    const std::optional<QString> chosen = ui::current().openFile(request);
    // Cancel imports nothing, also after an earlier run: the file chosen then would add its people
    // a second time.
    if (!chosen || chosen->isEmpty())
        return;
    session::scoring().gImportFile = *chosen;
    ui::current().message(QStringLiteral("You are now using ") + session::scoring().gImportFile, ui::Buttons::Ok,
                          ui::Icon::None, kImportTitle);
    const std::optional<scoring::AnswerKey> key = scoring::keyForScoring(FormKind::M);
    if (!key)
        return;
    QFile file(session::scoring().gImportFile);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::current().message(QStringLiteral("The answer file %1 cannot be read: %2. Nothing was imported.")
                                  .arg(session::scoring().gImportFile, file.errorString()),
                              ui::Buttons::Ok, ui::Icon::Critical, kImportTitle);
        return;
    }
    // The whole file first: a record is added only once it was read completely.
    const scoring::ParsedAnswerFile parsed = scoring::parseAnswerFile(QString::fromLatin1(file.readAll()));
    file.close();

    QStringList added;
    QStringList refused;
    for (const scoring::AnswerFileRefusal& r : parsed.refused)
        refused << QStringLiteral("line %1: %2").arg(r.line).arg(r.why);
    for (const scoring::AnswerFileRecord& r : parsed.records) {
        m_window.cmdAddClick();
        m_window.setText(Field::FirstName, r.firstName);
        m_window.setText(Field::LastName, r.lastName);
        m_window.setText(Field::Gender, r.gender);
        m_window.setText(Field::TakeDate, takeDateText(r.takeDate));
        ui::current().message(QStringLiteral("Name:  ") + r.firstName + QLatin1Char(' ') + r.lastName
                              + QStringLiteral("; Sex: ") + r.gender + QStringLiteral("; Taken on: ") + r.takeDate);
        const scoring::PoleCounts counts = counted(*key, scoring::answerColumnOf(r.answers), false);
        writeScoringResult(scoring::ConvertPolePoints(FormKind::M, counts.points, counts.wordPairs), true);
        const QString who = (r.firstName + QLatin1Char(' ') + r.lastName).trimmed();
        if (m_window.saveSequence()) {
            added << who;
        } else {
            refused << QStringLiteral("line %1 (%2): the record's checks refused it").arg(r.line).arg(who);
            m_window.dropRefusedRecord();
        }
    }
    QString summary = QStringLiteral("Added: %1").arg(added.size());
    if (!added.isEmpty())
        summary += QStringLiteral("\n  ") + added.join(QStringLiteral("\n  "));
    summary += QStringLiteral("\nNot added: %1").arg(refused.size());
    if (!refused.isEmpty())
        summary += QStringLiteral("\n  ") + refused.join(QStringLiteral("\n  "));
    ui::current().message(summary, ui::Buttons::Ok, refused.isEmpty() ? ui::Icon::None : ui::Icon::Exclamation,
                          kImportTitle);
}

// Scanner import ---------------------------------------------------------------------------------

// One sheet into the record on the screen, new or stored. The batch ends once a save took the
// hidden batch size box's number past the batch count, which nothing raises: after the first save
// since the group was picked, a sheet is read and shown but not saved.
void AnswerCommands::cmdScanClick()
{
    if (session::scoring().gScanForm.isEmpty()) {
        if (std::unique_ptr<QWidget> dialog = session::makeWindow(session::Window::ScanForm))
            ui::current().showModal(std::move(dialog));
        if (session::scoring().gScanForm.isEmpty())
            return;  // without a layout no sheet is read, and nothing is scored into the record shown
    }
    const scoring::ScanLayout layout = scoring::scanLayoutOfCode(session::scoring().gScanForm);
    const FormKind form = layout == scoring::ScanLayout::M ? FormKind::M : FormKind::G;
    const std::optional<scoring::AnswerKey> key = scoring::keyForScoring(form);
    if (!key)
        return;
    // Read on from where the last scan stopped, unless the settings now name another file.
    session::ScoringState& state = session::scoring();
    QFile& file = state.scannerFile();
    if (!file.isOpen() || state.scannerPath != scoring::scannerFilePath()) {
        file.close();
        state.scannerPath = scoring::scannerFilePath();
        // A regular file only: a pipe would keep the record window waiting for a writer.
        QString reason;
        if (!files::openRegularFile(state.scannerPath, kScannerFileLimit, &file, &reason, QIODevice::Text)) {
            ui::current().message(QStringLiteral("The scanner file %1 cannot be opened: %2.").arg(state.scannerPath, reason),
                                  ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Scan"));
            return;
        }
    }
    if (file.atEnd())
        return;  // past the last sheet a scan changes nothing
    QString line = QString::fromLatin1(file.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    const scoring::ScanSheet sheet = scoring::parseScanLine(layout, line);

    const bool batchDone = session::gBatchSize > session::gBatchDone;
    // A stored record in view mode goes into edit mode, as Edit puts it there, before the sheet
    // fills it: the sheet is then typing that a move or the close box asks about.
    const bool openedForEdit = !batchDone && !m_window.isEditing();
    if (openedForEdit)
        m_window.cmdEditClick();
    m_window.setText(Field::FirstName, sheet.firstName);
    m_window.setText(Field::LastName, sheet.lastName);
    m_window.setText(Field::TakeDate, QLocale().toString(QDate::currentDate(), widgets::dateDisplayFormat()));
    const QStringList kept = scoring::keptAnswers(sheet.answers);
    for (int item = 97; item <= 126; ++item)
        m_window.setText(QStringLiteral("txtQ%1").arg(item), kept.value(item - 97));
    scoring::AnswerColumn answers = scoring::scanAnswerColumn(sheet.answers);
    if (form == FormKind::G)
        scoring::decodeItem17(answers);
    const scoring::PoleCounts counts = counted(*key, answers, sheet.gender == QLatin1String("M"));
    m_window.setText(Field::Gender, sheet.gender);
    writeScoringResult(scoring::ConvertPolePoints(form, counts.points, counts.wordPairs), true);
    if (batchDone)
        ui::current().message(QStringLiteral("I'm Done!!"));
    else if (!openedForEdit)
        m_window.cmdEditClick();  // Save, with the record's checks
}

}  // namespace entry
