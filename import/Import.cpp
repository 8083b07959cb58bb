#include "import/Import.h"

#include "import/OldDataCopy.h"
#include "platform/files/Folders.h"
#include "platform/ui/Ui.h"
#include "session/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

// The fields the counts of tallyText stand for, by name; empty when there are none.
QString fieldsText(const CopyTally& t)
{
    QStringList parts;
    if (!t.valuesRefused.isEmpty()) {
        QStringList fields;
        for (auto it = t.valuesRefused.begin(); it != t.valuesRefused.end(); ++it)
            fields << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
        parts << QStringLiteral("%1 (values in each field):\n%2").arg(kValuesLeftEmpty, fields.join(QStringLiteral(", ")));
    }
    if (!t.missingFields.isEmpty())
        parts << kFieldsMissing + QStringLiteral(":\n") + t.missingFields.join(QStringLiteral(", "));
    if (!t.notCopiedFields.isEmpty())
        parts << kFieldsNotCopied + QStringLiteral(":\n") + t.notCopiedFields.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("\n\n"));
}

QString withoutTrailingSeparator(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(files::separator())))
        f.chop(1);
    return f;
}

// Whether `inner` is `outer` or lies inside it.
bool isWithin(const QString& inner, const QString& outer)
{
    const QString in = files::canonical(inner);
    const QString out = files::canonical(outer);
    return in == out || in.startsWith(files::withTrailingSeparator(out));
}

QString finalText(const QString& fileName, const QString& newFolder, const QString& oldFolder, const CopyTally& tally)
{
    QString text = QStringLiteral("Your Version 2 data is now available for your use. It is called %1 (in the folder "
                                  "%2). To use this file, click on Data Entry, choose Change Database File, and "
                                  "select %1.")
                       .arg(fileName, newFolder);
    // Never advise deleting the folder that holds the new file.
    if (!isWithin(newFolder, oldFolder))
        text += QStringLiteral(" When you are sure that your data is properly imported, you can delete the %1 folder.")
                    .arg(withoutTrailingSeparator(oldFolder));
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

bool nameTaken(const QString& folder, const QString& fileName)
{
    // A name with a folder in it names nothing in the folder (the character test refuses it).
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(files::separator()))
        return false;
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(fileName)) || QFileInfo(dir.filePath(fileName)).isSymLink())
        return true;
    // "*" and "?" stand for any characters and any one character, as in the old program's test.
    QString pattern;
    for (const QChar c : fileName)
        pattern += c == QLatin1Char('*') ? QStringLiteral(".*")
                   : c == QLatin1Char('?') ? QStringLiteral(".")
                                            : QRegularExpression::escape(QString(c));
    const QRegularExpression name(QRegularExpression::anchoredPattern(pattern), QRegularExpression::CaseInsensitiveOption);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (name.match(e).hasMatch())
            return true;
    return false;
}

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

    // The new name, until it names no file that is there; asked again also when a file appeared
    // under it while the copy ran, which the copy never replaces.
    const QString newFolder = files::dataFolder();
    QString fileName;
    CopyResult result;
    for (;;) {
        const QString answer = talk.input(QStringLiteral("What would you like to call your old data file?"),
                                        QStringLiteral("Choose File Name:"), QStringLiteral("Existing Data"));
        if (answer.isEmpty())
            return;
        fileName = newFileName(answer);
        if (nameTaken(newFolder, fileName)) {
            say(kNameExists);
            continue;
        }
        const QString refusal = nameRefusal(answer, fileName);
        if (!refusal.isEmpty()) {
            say(refusal);
            return;
        }

        const QString templateFile = files::findShipped(QStringLiteral("SAMPLE.MDB"));
        if (templateFile.isEmpty()) {
            sayProblem(QStringLiteral("The empty data file SAMPLE.MDB is missing from the program folder %1, so no "
                                      "new data file can be made. Please install the program again.")
                           .arg(files::programFolder()));
            return;
        }
        result = importOldFile(oldFile, templateFile, files::join(newFolder, fileName));
        if (result.status != CopyStatus::NameTaken)
            break;
        say(kNameExists);
    }

    switch (result.status) {
    case CopyStatus::Cancelled:
        say(QStringLiteral("The import was cancelled. No new data file was made."));
        return;
    case CopyStatus::Failed:
        sayProblem(result.error + QStringLiteral("\n\nThe import was stopped and no new data file was made."));
        return;
    case CopyStatus::NameTaken:  // never here: the name was asked again
    case CopyStatus::Done:
        break;
    }
    talk.showMessage(ui::Message{finalText(fileName, newFolder, oldFolder, result.tally), ui::Buttons::Ok,
                                 ui::Icon::None, {}, 1, fieldsText(result.tally)});
}

}  // namespace importer
