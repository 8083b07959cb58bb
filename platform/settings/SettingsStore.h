#pragma once
// The per-user settings store: text values by application, section and key. Keys are compared
// without regard to case. Kept with QSettings: an INI file in the user's configuration folder
// (the native registry on Windows). A missing store or key reads as empty text.

#include <QString>

namespace settings {

QString read(const QString& application, const QString& section, const QString& key);
// Writes one key; a key that already holds exactly this text is left as it is (the file is not
// rewritten).
void write(const QString& application, const QString& section, const QString& key,
           const QString& value);

// Where the store lives (for the README and for messages).
QString storeLocation();
// Tests point the store at a file of their own; an empty path goes back to the user's store.
void useStoreFile(const QString& iniPath);
// Whether the last read or write could not use the store (unreadable, malformed, read-only, or
// larger than any settings file: such a file is not even read). A store that cannot be read is
// never written.
bool lastAccessFailed();

}  // namespace settings
