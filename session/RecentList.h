#pragma once
// The list of recently used data files ("MRU0" newest .. "MRU3"), as the settings store keeps it:
// the one reading, writing and reordering of it, for the data-file switch and the main window.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

namespace session {

inline constexpr int kRecentListSize = 4;

QString recentListKey(int index);
// The four entries, newest first ("" where a slot is empty).
QStringList readRecentList();
// Writes the given keys; when the store refuses, tells the person the list was not kept.
bool writeRecentList(const QList<std::pair<QString, QString>>& keys);

// The keys that put `path` at the top: the entries move down one, as far as the first empty slot
// after the last entry (the oldest drops off a full list).
QList<std::pair<QString, QString>> recentListKeysWithOnTop(const QStringList& entries, const QString& path);

// The main window's tidying of a list read from the store: an entry that repeats a newer one is
// removed and the older ones move up. `hidden` marks the menu items to hide.
QStringList tidiedRecentList(QStringList entries, std::array<bool, kRecentListSize>* hidden);

}  // namespace session
