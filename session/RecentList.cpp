/*
 * Keeps the recent data files as four separate settings. recentListKeysWithOnTop turns the entries
 * read into the keys that writeRecentList stores. It does not look for an earlier copy of the path
 * it puts on top; tidiedRecentList removes repeats from a list already read.
 */
#include "session/RecentList.h"

#include "session/Settings.h"

namespace session {

QString recentListKey(int index) { return QStringLiteral("MRU%1").arg(index); }

QStringList readRecentList()
{
    QStringList entries;
    for (int i = 0; i < kRecentListSize; ++i)
        entries << readSetting(recentListKey(i));
    return entries;
}

bool writeRecentList(const QList<std::pair<QString, QString>>& keys)
{
    if (writeSettings(keys))
        return true;
    tellRecentListNotSaved();
    return false;
}

QList<std::pair<QString, QString>> recentListKeysWithOnTop(const QStringList& entries, const QString& path)
{
    int highest = -1;
    for (int i = 0; i < kRecentListSize; ++i)
        if (!entries.value(i).isEmpty())
            highest = i;
    QList<std::pair<QString, QString>> keys;
    // With A, B and two empty slots, highest is 1, so MRU2 gets B, MRU1 gets A and MRU0 the path;
    // an empty list yields MRU0 alone.
    for (int i = std::min(highest + 1, kRecentListSize - 1); i >= 1; --i)
        keys.append({recentListKey(i), entries.value(i - 1)});
    keys.append({recentListKey(0), path});
    return keys;
}

QStringList tidiedRecentList(QStringList entries, std::array<bool, kRecentListSize>* hidden)
{
    hidden->fill(false);
    auto entry = [&entries](int i) { return entries[i]; };
    auto store = [&entries](int i, const QString& value) { entries[i] = value; };
    auto hide = [hidden](int i) { (*hidden)[std::size_t(i)] = true; };
    for (int i : {2, 1, 0}) {
        if (entry(i) == entry(3)) {
            store(3, QString());
            hide(3);
        }
    }
    // Slot 3 is now blank or unlike the newer entries, so moving it up brings in no repeat: A, B,
    // A, C becomes A, B, C and a blank.
    for (int i : {1, 0}) {
        if (entry(i) == entry(2)) {
            store(2, entry(3));
            store(3, QString());
            hide(3);
        }
    }
    if (entry(0) == entry(1)) {
        store(1, entry(2));
        store(2, QString());
        hide(2);
        store(2, entry(3));
        store(3, QString());
        hide(3);
    }
    return entries;
}

}  // namespace session
