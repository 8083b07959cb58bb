#include "import/Import.h"

#include "import/OldDataCopy.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/ui/Progress.h"
#include "platform/ui/Ui.h"
#include "reportengine/FieldCaptions.h"
#include "session/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace importer {

namespace {

const QString kOldFileName = QStringLiteral("Mbti32.mdb");
const QString kRefusedCharacters = QStringLiteral("\\/:*?<>|");
const QString kNameExists = QStringLiteral("This file already exists. Please choose another file name.");

// The hourglass for as long as the command runs, whichever way it ends.
class Hourglass {
public:
    Hourglass() { ui::current().setPointer(ui::Pointer::Hourglass); }
    ~Hourglass() { ui::current().setPointer(ui::Pointer::Default); }
};

void say(const QString& text) { ui::current().message(text); }

void sayProblem(const QString& text)
{
    ui::current().message(text, ui::Buttons::Ok, ui::Icon::Exclamation);
}

QString versionCheckText()
{
    return QStringLiteral("This only works with data from Version 2 of The Korvaning RaduRer. The background of "
                          "the main screen was yellow and dark blue. If you have only used Version 1 of the "
                          "RaduRer up to now, please click on Cancel and contact ")
        + supportAddress()
        + QStringLiteral(" for further instructions. If you are sure that you want to continue, click 'OK'. "
                         "Otherwise, click 'Cancel'.");
}

QString plural(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

const QString kValuesLeftEmpty = QStringLiteral("Values that the new file could not take and left empty");
const QString kFieldsMissing = QStringLiteral("Fields your old data does not have, left empty");
const QString kFieldsNotCopied = QStringLiteral("Fields of your old data that were not copied");

// What was copied and what was not, for the final message: the counts. The fields concerned can
// run to a hundred names, so they are named in the message's details (fieldsText).
QString tallyText(const CopyTally& t)
{
    QStringList lines;
    lines << QStringLiteral("Copied: %1 and %2.")
                 .arg(plural(t.groupsCopied, "group", "groups"), plural(t.peopleCopied, "person", "people"));
    lines << t.notCopiedLines();
    if (t.groupsWithoutForm > 0)
        lines << (t.groupsWithoutForm == 1
                      ? QStringLiteral("1 group had no Form letter and is now a PCI group.")
                      : QStringLiteral("%1 groups had no Form letter and are now PCI groups.").arg(t.groupsWithoutForm))
                     + QStringLiteral(" You can set the Form of a group in Add/Delete/Modify Groups.");
    int values = 0;
    for (int c : t.valuesRefused)
        values += c;
    if (values > 0)
        lines << QStringLiteral("%1: %2.").arg(kValuesLeftEmpty).arg(values);
    if (!t.missingFields.isEmpty())
        lines << QStringLiteral("%1: %2.").arg(kFieldsMissing).arg(t.missingFields.size());
    if (!t.notCopiedFields.isEmpty())
        lines << QStringLiteral("%1: %2.").arg(kFieldsNotCopied).arg(t.notCopiedFields.size());
    if (values > 0 || !t.missingFields.isEmpty() || !t.notCopiedFields.isEmpty())
        lines << QStringLiteral("Show Details names these fields.");
    return lines.join(QLatin1Char('\n'));
}

// "Table.Field" as the person knows the field: by the record window's label where it has one, by
// the field's own name where it has none (answers, keys, fields of the old file that are not ours).
QString fieldName(const QString& tableField)
{
    const QString field = tableField.section(QLatin1Char('.'), 1);
    const QString caption = reportengine::fieldCaption(
        tableField.startsWith(QLatin1String("Groups."), Qt::CaseInsensitive) ? QStringLiteral("groups") : QStringLiteral("people"),
        field);
    return caption.isEmpty() ? field : caption;
}

// The fields, a line for those of the groups and a line for those of the people. Each name comes
// with what `extra` says of it.
QString fieldLines(const QStringList& tableFields, const std::function<QString(const QString&)>& extra = {})
{
    QStringList groups, people;
    for (const QString& f : tableFields) {
        const QString named = extra ? QStringLiteral("%1 (%2)").arg(fieldName(f), extra(f)) : fieldName(f);
        (f.startsWith(QLatin1String("Groups."), Qt::CaseInsensitive) ? groups : people) << named;
    }
    QStringList lines;
    if (!groups.isEmpty())
        lines << QStringLiteral("Of the groups: ") + groups.join(QStringLiteral(", "));
    if (!people.isEmpty())
        lines << QStringLiteral("Of the people: ") + people.join(QStringLiteral(", "));
    return lines.join(QLatin1Char('\n'));
}

// The fields the counts of tallyText stand for, by name; empty when there are none.
QString fieldsText(const CopyTally& t)
{
    QStringList parts;
    if (!t.valuesRefused.isEmpty())
        parts << QStringLiteral("%1 (values in each field):\n%2")
                     .arg(kValuesLeftEmpty, fieldLines(t.valuesRefused.keys(), [&t](const QString& f) {
                              return QString::number(t.valuesRefused.value(f));
                          }));
    if (!t.missingFields.isEmpty())
        parts << kFieldsMissing + QStringLiteral(":\n") + fieldLines(t.missingFields);
    if (!t.notCopiedFields.isEmpty())
        parts << kFieldsNotCopied + QStringLiteral(":\n") + fieldLines(t.notCopiedFields);
    return parts.join(QStringLiteral("\n\n"));
}

QString finalText(const QString& fileName, const QString& newFolder, const QString& oldFile, const CopyTally& tally)
{
    QString text = QStringLiteral("Your Version 2 data is now available for your use. It is called %1 (in the folder "
                                  "%2). To use this file, click on Data Entry, choose Change Database File, and "
                                  "select %1.")
                       .arg(fileName, newFolder);
    // The file the data came from, never the folder it lies in (which may hold anything), and never
    // the program's own link file, which an old folder typed as the data folder leads to.
    if (!files::sameFile(oldFile, db::frontEndPath()))
        text += QStringLiteral(" When you are sure that your data is properly imported, you can delete your old data "
                               "file %1.")
                    .arg(QDir::toNativeSeparators(oldFile));
    return text + QStringLiteral("\n\n") + tallyText(tally);
}

// A folder typed without its full path is taken from the home folder, never from wherever the
// program happens to run.
QString absoluteFolder(const QString& typed)
{
    if (typed == QLatin1String("~"))
        return QDir::homePath();
    if (typed.startsWith(QLatin1String("~/")))
        return QDir::homePath() + typed.mid(1);
    return QDir::isAbsolutePath(typed) ? typed : QDir(QDir::homePath()).filePath(typed);
}

// The old data file in the folder, found without regard to case; empty when there is none.
QString oldDataFile(const QString& folder)
{
    const QString found = files::findNoCase(folder, kOldFileName);
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

}  // namespace

QString defaultSupportAddress() { return QStringLiteral("the supplier of your copy of the program"); }

QString supportAddress()
{
    const QString stored = session::readSetting(QLatin1String(kSupportAddressKey)).trimmed();
    return stored.isEmpty() ? defaultSupportAddress() : stored;
}

QString defaultOldFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\QZRM20");
#else
    return QDir::homePath() + QStringLiteral("/QZRM20");
#endif
}

QString newFileName(const QString& answer)
{
    return answer.endsWith(QLatin1String(".mdb"), Qt::CaseSensitive) ? answer : answer + QStringLiteral(".mdb");
}

QString nameRefusal(const QString& answer, const QString& fileName)
{
    for (const QChar c : kRefusedCharacters)
        if (fileName.contains(c))
            return QStringLiteral("Invalid character in filename. You may not use ") + kRefusedCharacters;
    bool control = false;
    for (const QChar c : fileName)
        control = control || c.category() == QChar::Other_Control;
    if (control || fileName.contains(files::separator()) || answer == QLatin1String(".")
        || answer == QLatin1String(".."))
        return QStringLiteral("Invalid filename. A file name may not hold control characters or a folder "
                              "separator, nor be \".\" or \"..\".");
    return {};
}

namespace {

// Asks for the new file's name until it names nothing in `folder`; nothing when the person
// cancels. A name that cannot be a file's is refused and ends the asking, or with
// `askAgainAfterRefusal` (a finished copy waits for its name) asks once more.
std::optional<QString> askFileName(const QString& folder, bool askAgainAfterRefusal)
{
    for (;;) {
        const QString answer = ui::current().input(QStringLiteral("What would you like to call your old data file?"),
                                                   QStringLiteral("Choose File Name:"), QStringLiteral("Existing Data"));
        if (answer.isEmpty())
            return std::nullopt;
        const QString fileName = newFileName(answer);
        // A name with a folder in it names nothing in the folder (the character test refuses it).
        if (!fileName.contains(QLatin1Char('/')) && !fileName.contains(files::separator())
            && files::nameTaken(files::join(folder, fileName))) {
            say(kNameExists);
            continue;
        }
        const QString refusal = nameRefusal(answer, fileName);
        if (refusal.isEmpty())
            return fileName;
        say(refusal);
        if (!askAgainAfterRefusal)
            return std::nullopt;
    }
}

}  // namespace

void importVersion2Data()
{
    ui::Ui& talk = ui::current();
    Hourglass hourglass;

    // The version check and the old folder (with a separator at its end), until the old file is found.
    QString oldFolder;
    QString oldFile;
    while (oldFile.isEmpty()) {
        if (talk.message(versionCheckText(), ui::Buttons::OkCancel, ui::Icon::None, QStringLiteral("Version Check"), 1)
            != ui::Answer::Ok)
            return;
        const QString folder = talk.input(QStringLiteral("In what folder is your old RaduRer data stored?"),
                                        QStringLiteral("Where is your old data?"), defaultOldFolder());
        if (folder.isEmpty())
            return;
        oldFolder = files::withTrailingSeparator(absoluteFolder(folder));
        oldFile = oldDataFile(oldFolder);
        if (oldFile.isEmpty())
            say(QStringLiteral("I could not find your old data file %1 in that folder. Please try again.")
                    .arg(kOldFileName));
    }

    const QString newFolder = files::dataFolder();
    const QString templateFile = files::findShipped(QStringLiteral("SAMPLE.MDB"));
    std::optional<QString> fileName = askFileName(newFolder, false);
    if (!fileName)
        return;
    if (templateFile.isEmpty()) {
        sayProblem(QStringLiteral("The empty data file SAMPLE.MDB is missing from the program folder %1, so no "
                                  "new data file can be made. Please install the program again.")
                       .arg(files::programFolder()));
        return;
    }
    // A file that appeared under the name while the copy ran is never replaced: the finished copy
    // takes another name, asked for the same way.
    const files::AnotherName anotherName = [&newFolder](const QString&) {
        ui::ProgressAside aside;
        say(kNameExists);
        return askFileName(newFolder, true).value_or(QString());
    };
    CopyResult result = importOldFile(oldFile, templateFile, files::join(newFolder, *fileName), anotherName);
    while (result.status == CopyStatus::NameTaken) {
        // Taken since it was asked, before anything was made.
        say(kNameExists);
        fileName = askFileName(newFolder, false);
        if (!fileName)
            return;
        result = importOldFile(oldFile, templateFile, files::join(newFolder, *fileName), anotherName);
    }

    switch (result.status) {
    case CopyStatus::Cancelled:
    case CopyStatus::NameTaken:  // never here: the name was asked again
        say(QStringLiteral("The import was cancelled. No new data file was made."));
        return;
    case CopyStatus::Failed:
        sayProblem(result.error + QStringLiteral("\n\nThe import was stopped and no new data file was made."));
        return;
    case CopyStatus::Done:
        break;
    }
    talk.showMessage(ui::Message{finalText(QFileInfo(result.newFile).fileName(), newFolder, oldFile, result.tally),
                                 ui::Buttons::Ok, ui::Icon::None, {}, 1, fieldsText(result.tally)});
}

}  // namespace importer
