/*
 * Runs the open-file dialog and screens its answer, so a caller gets either a non-empty path of at
 * most 19999 characters or nothing.
 */
#include "session/DataFileDialog.h"

#include "platform/ui/Ui.h"
#include "session/Settings.h"

namespace session {

namespace {

// Data file paths longer than this are not taken.
constexpr qsizetype kLongestPath = 19999;

}  // namespace

std::optional<QString> askForDataFile(const QString& failureTitle)
{
    ui::OpenFileRequest request;
    request.initialFolder = gDataPath;
    request.filters = {{QStringLiteral("*.mdb files"), QStringLiteral("*.mdb")},
                       {QStringLiteral("All Files"), QStringLiteral("*.*")}};
    request.mustExist = true;
    ui::Ui& ui = ui::current();
    std::optional<QString> chosen = ui.openFile(request);
    // Cancelling and an empty answer end alike, without a message, because the person has nothing
    // to correct.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    // Counted in UTF-16 units: 19999 still passes, 20000 is refused.
    if (chosen->size() > kLongestPath) {
        ui.message(QStringLiteral("Filename buffer is too small for the selected files."), ui::Buttons::Ok,
                   ui::Icon::Critical, failureTitle);
        return std::nullopt;
    }
    return chosen;
}

}  // namespace session
