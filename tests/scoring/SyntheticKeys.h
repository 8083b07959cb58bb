#pragma once
// Invented answer keys with exactly the shape of the publisher's (rows per pole, weights, word-pair
// rows, items per scale, the special rows of Form G), written in the key file format. The values
// mean nothing; they only let the scoring paths run in tests.

#include "platform/files/Folders.h"
#include "scoring/AnswerKeys.h"
#include "session/Settings.h"

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

struct SynthRow {
    QString sex = QStringLiteral("both");
    int item = 0;  // 0: no item
    QString letter;
    QChar pole;
    int weight = 1;
    bool wordPair = false;
};

// One scale's items: `both` items key a letter for each pole, then first-pole-only and
// second-pole-only items.
inline void addScaleItems(std::vector<SynthRow>& rows, const QList<int>& items, int both, int firstOnly,
                          QChar first, QChar second, bool wordPair, const QString& sex = QStringLiteral("both"))
{
    for (int i = 0; i < items.size(); ++i) {
        const int item = items[i];
        const QString odd = item % 2 ? QStringLiteral("a") : QStringLiteral("b");
        const QString even = item % 2 ? QStringLiteral("b") : QStringLiteral("a");
        if (i < both) {
            rows.push_back({sex, item, odd, first, 1, wordPair});
            rows.push_back({sex, item, even, second, 1, wordPair});
        } else if (i < both + firstOnly) {
            rows.push_back({sex, item, QStringLiteral("a"), first, 1, wordPair});
        } else {
            rows.push_back({sex, item, QStringLiteral("b"), second, 1, wordPair});
        }
    }
}

inline QList<int> itemRange(int from, int to)
{
    QList<int> items;
    for (int i = from; i <= to; ++i)
        items << i;
    return items;
}

inline QString keyText(const QString& form, const std::vector<SynthRow>& rows)
{
    QString text = QStringLiteral("# Invented key for tests\n# form sex item letter pole weight wordpair\n");
    for (const SynthRow& r : rows) {
        QString item = r.item == 0 ? QStringLiteral("-") : QString::number(r.item);
        QString letter = r.item == 0 ? QStringLiteral("-") : r.letter;
        if (r.item == 17 && form == QLatin1String("G"))
            item = QStringLiteral("17/97");
        text += QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                    .arg(form, r.sex, item, letter, QString(r.pole))
                    .arg(r.weight)
                    .arg(r.wordPair ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    return text;
}

inline QString syntheticFormMKey()
{
    std::vector<SynthRow> rows;
    // Word-pair items 27 to 73: E/I 6, S/N 17, T/F 18, J/P 6; the others E/I 15, S/N 9, T/F 6, J/P 16.
    addScaleItems(rows, itemRange(27, 32), 6, 0, 'E', 'I', true);
    addScaleItems(rows, itemRange(33, 49), 17, 0, 'S', 'N', true);
    addScaleItems(rows, itemRange(50, 67), 18, 0, 'T', 'F', true);
    addScaleItems(rows, itemRange(68, 73), 6, 0, 'J', 'P', true);
    addScaleItems(rows, itemRange(1, 15), 15, 0, 'E', 'I', false);
    addScaleItems(rows, itemRange(16, 24), 9, 0, 'S', 'N', false);
    addScaleItems(rows, QList<int>{25, 26, 74, 75, 76, 77}, 6, 0, 'T', 'F', false);
    addScaleItems(rows, itemRange(78, 93), 16, 0, 'J', 'P', false);
    return keyText(QStringLiteral("M"), rows);
}

// Gives weight 2 to the pole's first `pairTwos` word-pair rows, then to further rows up to `twos`.
inline void weigh(std::vector<SynthRow>& rows, QChar pole, const QString& sex, int twos, int pairTwos)
{
    for (SynthRow& r : rows)
        if (r.pole == pole && r.sex == sex && r.item != 0 && r.wordPair && pairTwos > 0) {
            r.weight = 2;
            --pairTwos;
            --twos;
        }
    for (SynthRow& r : rows)
        if (r.pole == pole && r.sex == sex && r.item != 0 && !r.wordPair && twos > 0) {
            r.weight = 2;
            --twos;
        }
}

inline QString syntheticFormGKey()
{
    std::vector<SynthRow> rows;
    const QString men = QStringLiteral("men");
    const QString women = QStringLiteral("women");
    // Word-pair items 27 to 71.
    addScaleItems(rows, itemRange(27, 33), 3, 2, 'E', 'I', true);
    addScaleItems(rows, itemRange(34, 46), 9, 4, 'S', 'N', true);
    addScaleItems(rows, itemRange(47, 61), 9, 6, 'T', 'F', true, men);
    addScaleItems(rows, itemRange(47, 61), 8, 7, 'T', 'F', true, women);
    rows.push_back({women, 70, QStringLiteral("b"), 'F', 1, true});  // item 70 is not scored for men
    addScaleItems(rows, QList<int>{62, 63, 64, 65, 66, 67, 68, 69, 71}, 5, 2, 'J', 'P', true);
    // The rest: items 1 to 26, 72 to 93 and 95 (94 and 96 are scored for nobody).
    addScaleItems(rows, itemRange(1, 14), 14, 0, 'E', 'I', false);
    addScaleItems(rows, QList<int>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 72}, 5, 6, 'S', 'N', false);
    addScaleItems(rows, itemRange(73, 79), 3, 2, 'T', 'F', false, men);
    addScaleItems(rows, itemRange(73, 79), 3, 2, 'T', 'F', false, women);
    QList<int> jp = itemRange(80, 93);
    jp << 95;
    addScaleItems(rows, jp, 13, 0, 'J', 'P', false);
    rows.push_back({men, 0, QString(), 'T', 1, true});

    weigh(rows, 'E', QStringLiteral("both"), 7, 1);
    weigh(rows, 'I', QStringLiteral("both"), 9, 1);
    weigh(rows, 'S', QStringLiteral("both"), 10, 6);
    weigh(rows, 'N', QStringLiteral("both"), 9, 4);
    weigh(rows, 'T', men, 12, 9);
    weigh(rows, 'T', women, 13, 10);
    weigh(rows, 'F', men, 5, 4);
    weigh(rows, 'F', women, 7, 3);
    weigh(rows, 'J', QStringLiteral("both"), 8, 4);
    weigh(rows, 'P', QStringLiteral("both"), 8, 4);

    // The letter c: item 17 keys a and c in either box, 81 keys c, 14 and 93 key "b or c".
    for (SynthRow& r : rows) {
        if (r.item == 17 && r.letter == QLatin1String("b"))
            r.letter = QStringLiteral("c");
        if (r.item == 81 && r.letter == QLatin1String("b"))
            r.letter = QStringLiteral("c");
        if ((r.item == 14 || r.item == 93) && r.letter == QLatin1String("b"))
            r.letter = QStringLiteral("b/c");
    }
    return keyText(QStringLiteral("G"), rows);
}

inline bool writeText(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// Writes both keys into `folder`, makes it the key folder and reads the keys again.
inline void installSyntheticKeys(const QString& folder)
{
    writeText(files::join(folder, QStringLiteral("FormM.key")), syntheticFormMKey());
    writeText(files::join(folder, QStringLiteral("FormG.key")), syntheticFormGKey());
    session::writeSetting(QStringLiteral("AnswerKeyFolder"), folder);
    scoring::reloadInstalledKeys();
}

}  // namespace testsupport
