/*
 * Loads the answer keys of both forms from text files, checks them and counts points with them. On
 * first use installedKeys runs loadKey for each form: parseKeyText makes the rows, checkKeyShape
 * compares them with the fixed make-up of that form, and the outcome stays in one cache until
 * reloadInstalledKeys empties it. A form's key is usable exactly when its problem text is empty.
 * keyForScoring hands out a copy of a usable key or tells the user why there is none;
 * CountPolePoints then adds up the rows that match an answer column.
 */
#include "scoring/AnswerKeys.h"

#include "platform/files/Folders.h"
#include "platform/ui/Ui.h"
#include "session/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <optional>

namespace scoring {

namespace {

// The position of a letter is the number of its Pole, so this order has to follow the enum's
// values; poleOfLetter casts the index straight to a Pole.
const QString kPoleLetters = QStringLiteral("IESNTFJP");

// The two poles of a scale are neighbours in that order, so halving gives the scale: T and F are 4
// and 5, both scale 2, which is "T/F" in kScaleNames.
int scaleOf(Pole pole) { return int(pole) / 2; }

const char* const kScaleNames[] = {"E/I", "S/N", "T/F", "J/P"};

std::optional<Pole> poleOfLetter(const QString& text)
{
    if (text.size() != 1)
        return std::nullopt;
    const qsizetype i = kPoleLetters.indexOf(text.at(0));
    if (i < 0)
        return std::nullopt;
    return Pole(i);
}

bool isAnswerLetter(const QString& s)
{
    return s == QLatin1String("a") || s == QLatin1String("b") || s == QLatin1String("c");
}

// The result is false in every case, so that a check can report and leave in one return statement;
// a null `error` just drops the text.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool rowMatches(const KeyRow& row, const AnswerColumn& answers)
{
    // Comparison is by exact lower-case letter, as parseKeyText stores it, so an empty slot
    // matches no letter row. EitherBox reads slots 17 and 97 and still counts a row once: with a
    // in 17 and c in 97, the row for a and the row for c match once each.
    switch (row.match) {
    case KeyRow::Item: return answers[std::size_t(row.item)] == row.letter;
    case KeyRow::EitherBox: return answers[17] == row.letter || answers[97] == row.letter;
    case KeyRow::EitherLetter: {
        const QString& a = answers[std::size_t(row.item)];
        return a == row.letter || a == row.letter2;
    }
    case KeyRow::Always: return true;
    }
    return false;
}

// Form G rows of one sex: the rows for both and that sex's T/F rows.
bool countsFor(const KeyRow& row, bool man)
{
    return row.sex == KeySex::Both || row.sex == (man ? KeySex::Men : KeySex::Women);
}

// The shape checks share one way of saying what is wrong.
class Shape {
public:
    // Every message starts with the key's file name, and wrongRow adds the line that the parser
    // stored in the row, so the text leads straight to the place in the file.
    Shape(FormKind form, QString* error) : m_file(keyFileName(form)), m_error(error) {}

    bool wrong(const QString& what) { return fail(m_error, m_file + QStringLiteral(": ") + what); }
    bool wrongRow(const KeyRow& row, const QString& what)
    {
        return wrong(QStringLiteral("line %1: %2").arg(row.line).arg(what));
    }
    bool count(const QString& what, qsizetype found, qsizetype needed, const QString& formName)
    {
        // On a mismatch the parts join to a text such as "scale E/I has items: 20; a Form M key
        // has 21"; `what` therefore ends with a colon.
        if (found == needed)
            return true;
        return wrong(QStringLiteral("%1 %2; a %3 key has %4").arg(what).arg(found).arg(formName).arg(needed));
    }

private:
    QString m_file;
    QString* m_error;
};

// Checks each row by itself first, then the pair of rows of each item, then the totals per scale.
// Later steps lean on earlier ones: the letters are already known to be a or b when a pair is
// compared, so two different letters must be one of each.
bool checkFormM(const AnswerKey& key, QString* error)
{
    Shape shape(FormKind::M, error);
    const QString name = QStringLiteral("Form M");
    for (const KeyRow& row : key) {
        if (row.form != FormKind::M)
            return shape.wrongRow(row, QStringLiteral("a Form G row in the Form M key"));
        if (row.sex != KeySex::Both)
            return shape.wrongRow(row, QStringLiteral("every row of a Form M key is for both sexes"));
        if (row.weight != 1)
            return shape.wrongRow(row, QStringLiteral("every row of a Form M key has weight 1"));
        if (row.match != KeyRow::Item || row.item < 1 || row.item > 93
            || (row.letter != QLatin1String("a") && row.letter != QLatin1String("b")))
            return shape.wrongRow(row, QStringLiteral("a Form M row names one item from 1 to 93 and the letter a or b"));
    }
    // 186 is two rows for each of the 93 items.
    if (!shape.count(QStringLiteral("the key has rows:"), key.size(), 186, name))
        return false;

    QMap<int, QList<const KeyRow*>> byItem;
    // The map holds pointers into `key`, which stays unchanged for the whole check.
    for (const KeyRow& row : key)
        byItem[row.item] << &row;
    int itemsPerScale[4] = {};
    int wordPairItemsPerScale[4] = {};
    for (int item = 1; item <= 93; ++item) {
        const QList<const KeyRow*> rows = byItem.value(item);
        // An item without rows gives an empty list here, so this test must stay in front of the
        // access to rows[0] and rows[1].
        if (rows.size() != 2)
            return shape.wrong(QStringLiteral("item %1 has %2 rows; every Form M item has 2").arg(item).arg(rows.size()));
        const KeyRow& r1 = *rows[0];
        const KeyRow& r2 = *rows[1];
        if (r1.letter == r2.letter)
            return shape.wrong(QStringLiteral("item %1 keys the letter %2 twice; its rows key a and b").arg(item).arg(r1.letter));
        if (scaleOf(r1.pole) != scaleOf(r2.pole) || r1.pole == r2.pole)
            return shape.wrong(QStringLiteral("item %1 does not give a and b to the two poles of one scale").arg(item));
        const bool pairItem = item >= 27 && item <= 73;
        if (r1.wordPair != pairItem || r2.wordPair != pairItem)
            return shape.wrong(pairItem ? QStringLiteral("item %1 is a word-pair item; both its rows are word-pair rows").arg(item)
                                        : QStringLiteral("item %1 is no word-pair item; its rows are not word-pair rows").arg(item));
        ++itemsPerScale[scaleOf(r1.pole)];
        if (pairItem)
            ++wordPairItemsPerScale[scaleOf(r1.pole)];
    }
    // Indexed by scaleOf, in the order of kScaleNames. The items add up to 93 and the word-pair
    // items to 47, the number of items from 27 to 73, so a change to one number has to be balanced
    // by another.
    const int items[] = {21, 26, 24, 22};
    const int pairItems[] = {6, 17, 18, 6};
    for (int s = 0; s < 4; ++s) {
        const QString scale = QLatin1String(kScaleNames[s]);
        if (!shape.count(QStringLiteral("scale %1 has items:").arg(scale), itemsPerScale[s], items[s], name)
            || !shape.count(QStringLiteral("scale %1 has word-pair items:").arg(scale), wordPairItemsPerScale[s],
                            pairItems[s], name))
            return false;
    }
    return true;
}

// What one pole of the Form G key must contain, and also the tally that checkFormG makes of it.
// The first three members count rows; wordPairWeight adds up the weights of the word-pair rows.
struct PoleShape {
    int rows, weightTwo, wordPairRows, wordPairWeight;
};

// Refuses a Form G key at the first rule it breaks, going from single rows to totals per pole,
// then to items per scale and the rows keyed in a special way. Row checks come first so that a bad
// row is reported with its line number and not as a total that is off by one.
bool checkFormG(const AnswerKey& key, QString* error)
{
    Shape shape(FormKind::G, error);
    const QString name = QStringLiteral("Form G");
    int always = 0;
    for (const KeyRow& row : key) {
        if (row.form != FormKind::G)
            return shape.wrongRow(row, QStringLiteral("a Form M row in the Form G key"));
        if (row.weight != 1 && row.weight != 2)
            return shape.wrongRow(row, QStringLiteral("a weight is 1 or 2"));
        const bool tf = row.pole == PoleT || row.pole == PoleF;
        // Wrong in two cases that share one test: a T or F row meant for both sexes, and a row of
        // another pole meant for one sex.
        if (tf == (row.sex == KeySex::Both))
            return shape.wrongRow(row, tf ? QStringLiteral("a T/F row is for men or for women")
                                          : QStringLiteral("only T/F rows name a sex"));
        switch (row.match) {
        case KeyRow::Always:
            // Counted here and compared with 1 after the loop, so a missing row is refused as well
            // as a second one.
            ++always;
            if (row.sex != KeySex::Men || row.pole != PoleT || row.weight != 1 || !row.wordPair)
                return shape.wrongRow(row, QStringLiteral("the one row with no item is a men's T row of weight 1 "
                                                          "that counts for word pairs"));
            break;
        case KeyRow::EitherBox:
            if (row.item != 17)
                return shape.wrongRow(row, QStringLiteral("only item 17 has a second box"));
            break;
        case KeyRow::Item:
        case KeyRow::EitherLetter:
            // Narrower than the parser, which lets items up to 126 through: slot 97 is keyed only
            // as the second box of item 17, and the kept answers after it are not keyed.
            if (row.item < 1 || row.item > 96)
                return shape.wrongRow(row, QStringLiteral("Form G items run from 1 to 96"));
            break;
        }
    }
    if (!shape.count(QStringLiteral("rows with no item:"), always, 1, name))
        return false;

    // Rows, rows of weight 2, word-pair rows and word-pair points per pole; T and F per sex.
    struct Expected {
        Pole pole;
        KeySex sex;
        PoleShape shape;
    };
    // The men's T entry includes the row with no item. Word-pair points minus word-pair rows give
    // the word-pair rows of weight 2: 25 - 16 = 9 for men's T.
    const Expected expected[] = {
        {PoleE, KeySex::Both, {19, 7, 5, 6}},    {PoleI, KeySex::Both, {19, 9, 5, 6}},
        {PoleS, KeySex::Both, {24, 10, 13, 19}}, {PoleN, KeySex::Both, {16, 9, 9, 13}},
        {PoleT, KeySex::Men, {21, 12, 16, 25}},  {PoleT, KeySex::Women, {20, 13, 15, 25}},
        {PoleF, KeySex::Men, {14, 5, 9, 13}},    {PoleF, KeySex::Women, {14, 7, 9, 12}},
        {PoleJ, KeySex::Both, {20, 8, 7, 11}},   {PoleP, KeySex::Both, {22, 8, 7, 11}},
    };
    for (const Expected& e : expected) {
        PoleShape found{};
        for (const KeyRow& row : key) {
            if (row.pole != e.pole || row.sex != e.sex)
                continue;
            ++found.rows;
            // The comparison adds 1 when true and 0 when false.
            found.weightTwo += row.weight == 2;
            if (row.wordPair) {
                ++found.wordPairRows;
                found.wordPairWeight += row.weight;
            }
        }
        QString pole = QStringLiteral("pole ") + poleLetter(e.pole);
        if (e.sex != KeySex::Both)
            pole += e.sex == KeySex::Men ? QStringLiteral(" (men)") : QStringLiteral(" (women)");
        if (!shape.count(pole + QStringLiteral(" has rows:"), found.rows, e.shape.rows, name)
            || !shape.count(pole + QStringLiteral(" has rows of weight 2:"), found.weightTwo, e.shape.weightTwo, name)
            || !shape.count(pole + QStringLiteral(" has word-pair rows:"), found.wordPairRows, e.shape.wordPairRows, name)
            || !shape.count(pole + QStringLiteral(" has highest word-pair points:"), found.wordPairWeight,
                            e.shape.wordPairWeight, name))
            return false;
    }

    // Cross-check of the table above: its entries for both sexes add up to 19 + 19 + 24 + 16 + 20
    // + 22 = 120, men's T and F to 21 + 14 = 35, women's to 20 + 14 = 34. A change to a row count
    // there has to be made here too.
    qsizetype both = 0, men = 0, women = 0;
    for (const KeyRow& row : key)
        (row.sex == KeySex::Both ? both : row.sex == KeySex::Men ? men : women)++;
    if (!shape.count(QStringLiteral("rows for both sexes:"), both, 120, name)
        || !shape.count(QStringLiteral("rows of the men's T/F key:"), men, 35, name)
        || !shape.count(QStringLiteral("rows of the women's T/F key:"), women, 34, name))
        return false;

    // Word-pair rows are exactly the rows of items 27 to 71, and each of those items is keyed.
    QSet<int> keyedItems;
    for (const KeyRow& row : key) {
        // The row with no item is a word-pair row, yet names no item, so it would fail the range
        // test below.
        if (row.match == KeyRow::Always)
            continue;
        keyedItems << row.item;
        const bool pairItem = row.item >= 27 && row.item <= 71;
        if (row.wordPair != pairItem)
            return shape.wrongRow(row, pairItem ? QStringLiteral("the rows of items 27 to 71 are word-pair rows")
                                                : QStringLiteral("only the rows of items 27 to 71 are word-pair rows"));
    }
    for (int item = 27; item <= 71; ++item)
        if (!keyedItems.contains(item))
            return shape.wrong(QStringLiteral("word-pair item %1 has no row").arg(item));

    // Items per scale, for each sex; an item belongs to one scale; 94 and 96 are scored for nobody
    // and 70 not for men.
    for (bool man : {false, true}) {
        // Started afresh for each sex, because T/F rows differ between men and women while the
        // other rows count for both.
        QMap<int, int> scaleOfItem;
        int itemsPerScale[4] = {};
        for (const KeyRow& row : key) {
            if (row.match == KeyRow::Always || !countsFor(row, man))
                continue;
            const int s = scaleOf(row.pole);
            // An item usually has several rows; only its first one counts it for the scale, and
            // later ones must agree with that scale.
            if (scaleOfItem.contains(row.item)) {
                if (scaleOfItem.value(row.item) != s)
                    return shape.wrong(QStringLiteral("item %1 has rows on two scales").arg(row.item));
                continue;
            }
            scaleOfItem.insert(row.item, s);
            ++itemsPerScale[s];
        }
        // Tested before the totals, so that the message names the item and not just a count that
        // is too high.
        for (int unscored : {94, 96})
            if (scaleOfItem.contains(unscored))
                return shape.wrong(QStringLiteral("item %1 is scored for nobody, yet has a row").arg(unscored));
        if (man && scaleOfItem.contains(70))
            return shape.wrong(QStringLiteral("item 70 is not scored for men, yet has a men's row"));
        // Women have 21 + 26 + 23 + 24 = 94 items, which is 96 without 94 and 96; men have 93,
        // because item 70 drops out of T/F. With the range check above, these sums leave no other
        // item without a row.
        const int items[] = {21, 26, man ? 22 : 23, 24};
        for (int s = 0; s < 4; ++s)
            if (!shape.count(QStringLiteral("scale %1 has items%2:").arg(QLatin1String(kScaleNames[s]),
                                                                        man ? QStringLiteral(" for men")
                                                                            : QStringLiteral(" for women")),
                             itemsPerScale[s], items[s], name))
                return false;
    }

    // The letter c and the special rows: 81 keys c once; 14 and 93 have one "b or c" row each;
    // item 17 has two either-box rows, one for c and one for a, and no other row.
    QMap<int, QStringList> special;
    for (const KeyRow& row : key) {
        // True also for "b or c" rows and either-box rows, but the branches for those come first,
        // so the last branch sees c only on rows with one plain item.
        const bool c = row.letter == QLatin1String("c") || row.letter2 == QLatin1String("c");
        if (row.match == KeyRow::EitherLetter) {
            if (row.letter != QLatin1String("b") || row.letter2 != QLatin1String("c")
                || (row.item != 14 && row.item != 93))
                return shape.wrongRow(row, QStringLiteral("only items 14 and 93 have a row for \"b or c\""));
            special[row.item] << QStringLiteral("b/c");
        } else if (row.match == KeyRow::EitherBox) {
            special[17] << row.letter;
        } else if (row.match == KeyRow::Item && row.item == 17) {
            return shape.wrongRow(row, QStringLiteral("item 17 is keyed only by rows for either of its boxes"));
        } else if (c) {
            if (row.item != 81)
                return shape.wrongRow(row, QStringLiteral("the letter c is keyed only on items 14, 17, 81 and 93"));
            special[81] << row.letter;
        }
    }
    QStringList item17 = special.value(17);
    // The two rows may stand in any order in the file, hence the sort. Comparing whole lists also
    // refuses a repeated row, since a, a, c is not a, c.
    item17.sort();
    if (item17 != QStringList{QStringLiteral("a"), QStringLiteral("c")})
        return shape.wrong(QStringLiteral("item 17 needs one row for a and one for c in either box"));
    for (int item : {14, 93})
        if (!shape.count(QStringLiteral("item %1 has rows for \"b or c\":").arg(item), special.value(item).size(), 1, name))
            return false;
    return shape.count(QStringLiteral("item 81 has rows for c:"), special.value(81).size(), 1, name);
}

}  // namespace

QString keyFileName(FormKind form)
{
    return form == FormKind::G ? QStringLiteral("FormG.key") : QStringLiteral("FormM.key");
}

// Turns the text into rows, one per line, and stops at the first bad line with the earlier rows
// still in `key`; loadKey empties it then. Only the form of each column is checked here. Whether
// the rows make a complete key is left to checkKeyShape, so an item 120 or a weight of 5 passes
// this step and is refused by the next.
bool parseKeyText(FormKind form, const QString& text, const QString& fileName, AnswerKey* key, QString* error)
{
    key->clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        // simplified() makes one blank of any run of blanks and tabs and drops a carriage return
        // at the end, so columns may be lined up freely and either kind of line end works. Lines
        // that are empty or hold only a comment leave no columns.
        const QStringList cols = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cols.isEmpty())
            continue;
        const auto bad = [&](const QString& why) {
            return fail(error, QStringLiteral("%1: line %2: %3").arg(fileName).arg(n + 1).arg(why));
        };
        if (cols.size() != 7)
            return bad(QStringLiteral("a key row has 7 columns (form, sex, item, letter, pole, weight, word pair), "
                                      "this one has %1").arg(cols.size()));
        KeyRow row;
        row.line = n + 1;
        const QString formText = cols[0].toUpper();
        if (formText != QLatin1String("M") && formText != QLatin1String("G"))
            return bad(QStringLiteral("the form is M or G"));
        row.form = formText == QLatin1String("G") ? FormKind::G : FormKind::M;
        if (row.form != form)
            return bad(QStringLiteral("a row of the other form"));
        const QString sex = cols[1].toLower();
        if (sex == QLatin1String("both"))
            row.sex = KeySex::Both;
        else if (sex == QLatin1String("men"))
            row.sex = KeySex::Men;
        else if (sex == QLatin1String("women"))
            row.sex = KeySex::Women;
        else
            return bad(QStringLiteral("the sex is both, men or women"));

        const QString item = cols[2];
        const QString letter = cols[3].toLower();
        if (item == QLatin1String("-")) {
            if (letter != QLatin1String("-"))
                return bad(QStringLiteral("a row with no item has no letter (\"-\")"));
            // The row keeps no letter and no item of its own; rowMatches accepts it without
            // looking at the answers.
            row.match = KeyRow::Always;
        } else {
            if (item == QLatin1String("17/97")) {
                // Item 17 stands for both boxes here; rowMatches takes slots 17 and 97 from the
                // match kind, not from the item.
                row.match = KeyRow::EitherBox;
                row.item = 17;
            } else {
                bool ok = false;
                row.item = item.toInt(&ok);
                if (!ok || row.item < 1 || row.item > 126)
                    return bad(QStringLiteral("the item is a number from 1 to 126, \"17/97\" or \"-\""));
            }
            const QStringList letters = letter.split(QLatin1Char('/'));
            // Every part has to be a letter, so "a/" fails on its empty second part, and "-" is
            // refused in a row that names an item.
            if (letters.size() > 2 || !std::all_of(letters.begin(), letters.end(), isAnswerLetter))
                return bad(QStringLiteral("the letter is a, b or c, or two of them as \"b/c\""));
            row.letter = letters[0];
            if (letters.size() == 2) {
                if (row.match == KeyRow::EitherBox)
                    return bad(QStringLiteral("a row for either box of item 17 names one letter"));
                // Replaces the kind Item once a second letter is there: "b/c" then matches either
                // letter but still adds the row's weight only once.
                row.match = KeyRow::EitherLetter;
                row.letter2 = letters[1];
            }
        }
        const std::optional<Pole> pole = poleOfLetter(cols[4].toUpper());
        if (!pole)
            return bad(QStringLiteral("the pole is one of E, I, S, N, T, F, J, P"));
        row.pole = *pole;
        bool ok = false;
        row.weight = cols[5].toInt(&ok);
        if (!ok)
            return bad(QStringLiteral("the weight is a number"));
        const QString pair = cols[6].toLower();
        if (pair != QLatin1String("yes") && pair != QLatin1String("no"))
            return bad(QStringLiteral("the word-pair column is yes or no"));
        row.wordPair = pair == QLatin1String("yes");
        key->append(row);
    }
    return true;
}

bool checkKeyShape(FormKind form, const AnswerKey& key, QString* error)
{
    return form == FormKind::G ? checkFormG(key, error) : checkFormM(key, error);
}

// Adds the weight of each matching row to its pole, and for word-pair rows to a second total as
// well, so word-pair points are part of the points. `man` matters for Form G only. With a Form G
// key that passed the shape check, a man with no answers at all still gets 1 point for T, also as
// a word pair, from the row with no item.
PoleCounts CountPolePoints(const AnswerKey& key, const AnswerColumn& answers, bool man)
{
    PoleCounts counts;
    for (const KeyRow& row : key) {
        if (row.form == FormKind::G && !countsFor(row, man))
            continue;
        if (!rowMatches(row, answers))
            continue;
        counts.points[row.pole] = qint16(counts.points[row.pole] + row.weight);
        if (row.wordPair)
            counts.wordPairs[row.pole] = qint16(counts.wordPairs[row.pole] + row.weight);
    }
    return counts;
}

qint16 CountEnteredItems(FormKind form, const AnswerColumn& answers)
{
    // Form G runs one past its 96 items because slot 97 is the second box of item 17; a sheet with
    // both boxes marked therefore counts two.
    const int last = form == FormKind::G ? 97 : 93;
    qint16 count = 0;
    for (int item = 1; item <= last; ++item)
        if (!answers[std::size_t(item)].isEmpty())
            ++count;
    return count;
}

bool ConfirmFewItems(FormKind form, qint16 count)
{
    // The limit itself passes without a question: 75 for Form G, and all 93 for Form M, where a
    // single missing item already asks.
    const int limit = form == FormKind::G ? 75 : 93;
    if (count >= limit)
        return true;
    // The count is written with the blank that a number that is not negative gets in front.
    const QString text = QStringLiteral("Only ") + session::encodeSettingNumber(count)
                         + QStringLiteral(" items scored.  Click 'Yes' to score anyway.  Click 'No' to go back to scoring");
    return ui::current().message(text, ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("Missing Items Alert!"))
           == ui::Answer::Yes;
}

// The installed keys ------------------------------------------------------------------------------

namespace {

std::optional<InstalledKeys>& cache()
{
    // Created at the first call and kept until the program ends; an empty optional means that the
    // keys are not loaded.
    static std::optional<InstalledKeys> keys;
    return keys;
}

// Returns an empty string for a good key, otherwise the text to show the user. Parse and shape
// check run in that order, and the second only if the first succeeds.
QString loadKey(FormKind form, const QString& folder, AnswerKey* key)
{
    const QString name = keyFileName(form);
    const QString path = files::join(folder, name);
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return QStringLiteral("The answer key file %1 is missing from the key folder %2.").arg(name, folder);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The answer key file %1 cannot be read: %2.").arg(path, file.errorString());
    QString error;
    if (!parseKeyText(form, QString::fromUtf8(file.readAll()), name, key, &error)
        || !checkKeyShape(form, *key, &error)) {
        // Parsing may have filled in part of the rows, or all of them before the shape check
        // failed; a key with a problem must not hold any.
        key->clear();
        return QStringLiteral("The answer key file %1 in %2 is not a valid key.\n%3").arg(name, folder, error);
    }
    return {};
}

}  // namespace

QString keyFolder()
{
    const QString chosen = session::readSetting(QStringLiteral("AnswerKeyFolder")).trimmed();
    if (!chosen.isEmpty())
        return QDir::cleanPath(chosen);
    return files::join(files::dataFolder(), QStringLiteral("AnswerKeys"));
}

const InstalledKeys& installedKeys()
{
    // Both forms are loaded together and failures are kept too, so a missing file is not looked
    // for again until the cache is emptied. The returned reference points into the cache and ends
    // with reloadInstalledKeys.
    if (!cache()) {
        InstalledKeys keys;
        const QString folder = keyFolder();
        keys.problemM = loadKey(FormKind::M, folder, &keys.formM);
        keys.problemG = loadKey(FormKind::G, folder, &keys.formG);
        cache() = keys;
    }
    return *cache();
}

void reloadInstalledKeys() { cache().reset(); }

// Gives a copy of the key, so the caller's rows outlast a later reload. Without a usable key the
// user gets the reason in a message and the result is empty, which callers have to test before
// they count.
std::optional<AnswerKey> keyForScoring(FormKind form)
{
    // Keys put into the folder while the program runs are found at the next try.
    const bool g = form == FormKind::G;
    // Only a problem with the form asked for leads to a reload, but the reload then covers both
    // forms. Keys that loaded well are not read again, so an edited file is not noticed here.
    if (!(g ? installedKeys().problemG : installedKeys().problemM).isEmpty())
        reloadInstalledKeys();
    // Fetched after the possible reload, since a reference taken earlier would point into the
    // emptied cache.
    const InstalledKeys& keys = installedKeys();
    const QString& problem = g ? keys.problemG : keys.problemM;
    if (problem.isEmpty())
        return g ? keys.formG : keys.formM;
    ui::current().message(problem + QStringLiteral("\n\nNothing was scored. Put the publisher's answer key files "
                                                   "(FormM.key and FormG.key) into the key folder, then score again."),
                          ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Answer Keys"));
    return std::nullopt;
}

}  // namespace scoring
