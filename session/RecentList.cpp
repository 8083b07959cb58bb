#include "session/RecentList.h"

#include "session/Settings.h"

namespace recent {

QString key(int index) { return QStringLiteral("MRU%1").arg(index); }

QStringList read()
{
    QStringList entries;
    for (int i = 0; i < kSize; ++i)
        entries << appsettings::readKey(key(i));
    return entries;
}

bool write(const QList<std::pair<QString, QString>>& keys)
{
    if (appsettings::writeKeys(keys))
        return true;
    appsettings::tellRecentListNotSaved();
    return false;
}

QList<std::pair<QString, QString>> keysWithOnTop(const QStringList& entries, const QString& path)
{
    int highest = -1;
    for (int i = 0; i < kSize; ++i)
        if (!entries.value(i).isEmpty())
            highest = i;
    QList<std::pair<QString, QString>> keys;
    for (int i = std::min(highest + 1, kSize - 1); i >= 1; --i)
        keys.append({key(i), entries.value(i - 1)});
    keys.append({key(0), path});
    return keys;
}

QStringList tidied(QStringList entries, std::array<bool, kSize>* hidden)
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

}  // namespace recent
