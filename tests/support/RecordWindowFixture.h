#pragma once
// The record window as the group chooser leaves things for it, shared by the tests of the window
// and of the commands it hosts.

#include "entry/frmDataEntry.h"
#include "session/CurrentGroup.h"
#include "session/PersonHandover.h"
#include "session/ScoringState.h"
#include "session/Settings.h"

#include <memory>

namespace testsupport {

// The current group, as the group chooser sets it.
inline void pickGroup(qint16 id, const QString& form)
{
    session::gGroupID = id;
    session::gCompanyName = QStringLiteral("Acme");
    session::gGroupName = QStringLiteral("Group %1").arg(id);
    session::setFormKind(session::formKindOfLetter(form));
}

// No group, no hand-over, no scoring state, raw points without word pairs.
inline void resetEntryState()
{
    session::resetCurrentGroup();
    session::handover().reset();
    session::scoring().reset();
    session::gUseWP = 0;
}

// Opened as the group chooser opens it (over an open connection), without the modal wait: loaded,
// shown, activated.
inline std::unique_ptr<entry::frmDataEntry> openRecordWindow()
{
    auto w = std::make_unique<entry::frmDataEntry>(db::Connection::open(db::kFrontEndSource));
    w->show();
    w->activate();
    return w;
}

}  // namespace testsupport
