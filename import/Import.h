#pragma once
// Bringing the groups and people of the previous version's database into a new data file.

#include <QString>

namespace importer {

// The whole import command of the Help menu, with its own questions and messages.
void importVersion2Data();

// Settings key (section "Defaults") of the address the version check tells Version 1 users to
// contact, and what it says when the key is not set.
inline constexpr const char* kSupportAddressKey = "SupportAddress";
QString defaultSupportAddress();
QString supportAddress();

// The folder the old-folder box offers.
QString defaultOldFolder();

// The new file's name for an answer: ".mdb" appended unless the answer ends in exactly ".mdb".
QString newFileName(const QString& answer);

// Why a new file name is refused, as the message to show; empty when it is not.
QString nameRefusal(const QString& answer, const QString& fileName);

}  // namespace importer
