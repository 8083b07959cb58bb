#include "session/DataFileSwitch.h"

#include "session/DataFileDialog.h"

#include "platform/db/DataFileCopy.h"
#include "platform/db/DataSource.h"
#include "platform/db/FileFormat.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "platform/ui/Ui.h"
#include "session/RecentList.h"
#include "session/Settings.h"

#include <QFileInfo>

namespace session {

namespace {

const QString kDatabaseSelection = QStringLiteral("Database Selection");
const QString kFileChoiceError = QStringLiteral("File Choice Error");

// Why a file is one of the program's own database files, in words for the person; empty when it is
// none of them. They are the front end, the couples database and the demographics database of the
// front end's folder, and anything in the program folder. Compared by canonical path, so another
// spelling of the same file (a relative path, "./", a link, other letter case of the name) is
// refused too.
QString programFileReason(const QString& path)
{
    const QString chosen = files::canonical(path);
    const QFileInfo chosenInfo(chosen);
    // Nothing of the program folder is ever written to, so none of its files (the template, the
    // demonstration file) can become the current data file either.
    if (chosen.startsWith(files::withTrailingSeparator(files::canonical(files::programFolder()))))
        return QStringLiteral("It is in the program folder, whose files are the program's own and are never changed.");
    struct Own {
        const char* name;
        const char* reason;
    };
    static const Own own[] = {
        {"Mbti32.mdb", "It is the program's own link file, which leads the program to the data file in use; it "
                       "holds no groups or people of its own."},
        {"Velmora.mdb", "It is the program's own file for the couples and workplace reports; it holds no groups."},
        {"Demographics.mdb", "It is one of the program's own files; it holds no groups."},
    };
    const QStringList folders{QFileInfo(db::frontEndPath()).absolutePath(), files::programFolder()};
    for (const QString& folder : folders) {
        const QString canonicalFolder = files::canonical(folder);
        for (const Own& file : own) {
            const QString name = QString::fromLatin1(file.name);
            const QString actual = files::findNoCase(folder, name);
            if ((chosenInfo.absolutePath() == canonicalFolder && chosenInfo.fileName().compare(name, Qt::CaseInsensitive) == 0)
                || (!actual.isEmpty() && files::sameFile(actual, path)))
                return QString::fromLatin1(file.reason) + QStringLiteral(" Choose one of your data files.");
        }
    }
    return {};
}

// The reason a typed name cannot be a file name, or "" when it can. `name` already ends in the
// extension.
QString badNameMessage(const QString& name)
{
    if (name.size() == 4)
        return QStringLiteral("Bad file name. Try again");
    const QString stem = name.left(name.size() - 4);
    for (const QChar c : stem) {
        for (const QChar refused : {u'/', u'\\', u'[', u']', u':', u';', u'=', u','}) {
            if (c == refused)
                return QStringLiteral("Bad file name. Can't use a %1. Try again").arg(c);
        }
        // A name of the platform may not hold its separator or control characters.
        if (c == files::separator() || c.category() == QChar::Other_Control)
            return QStringLiteral("Bad file name. Try again");
    }
    if (stem == QLatin1String(".") || stem == QLatin1String(".."))
        return QStringLiteral("Bad file name. Try again");
    return {};
}

// Asks for the name of a copy of the default file until a usable one is given or the person
// cancels, then makes the copy in the data folder. The copy's path, or "" when the person
// cancelled or the copy failed (already reported).
QString copyOfDefaultFile(const QString& defaultFile)
{
    ui::Ui& ui = ui::current();
    for (;;) {
        QString name = ui.input(QStringLiteral("You are using the default file. What would you like to call your new file?"),
                                QStringLiteral("Name New File"), QStringLiteral("MyGroup"));
        // Cancel (which answers with empty text) ends the switch; the data file in use stays.
        if (name.isEmpty())
            return {};
        if (name.right(4).toUpper() != QLatin1String(".MDB"))
            name += QStringLiteral(".mdb");
        const QString bad = badNameMessage(name);
        if (!bad.isEmpty()) {
            ui.message(bad);
            continue;
        }
        const QString target = files::join(gDataPath, name);
        // Nothing is ever overwritten; a name taken while the copy was made is asked again too.
        const QString exists = QStringLiteral("This file already exists. Please choose another file name.");
        if (files::nameTaken(target)) {
            ui.message(exists);
            continue;
        }
        QString error;
        // Through SQLite: the default file may be the data file in use, open in this program.
        if (!db::copyDataFile(defaultFile, target, true, &error)) {
            if (files::nameTaken(target)) {
                ui.message(exists);
                continue;
            }
            ui.message(QStringLiteral("The new file could not be made. %1").arg(error), ui::Buttons::Ok,
                       ui::Icon::Critical, kDatabaseSelection);
            return {};
        }
        return target;
    }
}

void addToRecentList(const QString& path)
{
    writeRecentList(recentListKeysWithOnTop(readRecentList(), path));
}

}  // namespace

void ChooseDataFile()
{
    // A refused path leaves the current data file as it was; the message says why.
    if (const std::optional<QString> file = session::askForDataFile(kDatabaseSelection))
        LinkDataFile(*file);
}

void LinkDataFile(const QString& chosenPath)
{
    ui::Ui& ui = ui::current();
    QString path = chosenPath;
    QString error;

    const QString frontEnd = db::frontEndPath();
    if (!db::checkFrontEnd(frontEnd, &error)) {
        ui.message(error, ui::Buttons::Ok, ui::Icon::Critical, kDatabaseSelection);
        return;
    }

    if (const QString why = programFileReason(path); !why.isEmpty()) {
        ui.message(QStringLiteral("You can't choose ") + path + QStringLiteral(".\n\n") + why, ui::Buttons::Ok,
                   ui::Icon::None, kFileChoiceError);
        return;
    }

    // The default file stays as shipped: the person works on a named copy of it.
    if (files::sameFile(path, files::join(gDataPath, QStringLiteral("Sample.mdb")))) {
        path = copyOfDefaultFile(path);
        if (path.isEmpty())
            return;
    }

    // Only a usable data file of ours is linked; otherwise the current one stays.
    if (!db::checkDataFile(path, &error)) {
        ui.message(error, ui::Buttons::Ok, ui::Icon::Exclamation, kFileChoiceError);
        return;
    }
    if (!db::relinkFrontEnd(frontEnd, path, &error)) {
        ui.message(error + QStringLiteral(" The data file in use has not changed."), ui::Buttons::Ok,
                   ui::Icon::Critical, kDatabaseSelection);
        return;
    }

    ui.message(QStringLiteral("You are now using ") + path, ui::Buttons::Ok, ui::Icon::None, kDatabaseSelection);
    addToRecentList(path);
}

bool FileExists(const QString& path) { return files::fileExists(path); }

}  // namespace session
