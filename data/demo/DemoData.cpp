/*
 * Fills a database with invented groups and people, repeatable from a seed. fill() does all its
 * work in one transaction: it inserts the groups first, remembers their keys and forms, then draws
 * each person and the four scale results to suit the group's form. All chance comes from one
 * Random object, so the order of the draws shapes the data. Adding, dropping or moving a draw
 * changes the rows after it, even with the same seed.
 */
#include "data/demo/DemoData.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace demodata {

namespace {

// A small generator of our own: the standard distributions differ between libraries, and the
// shipped files must not.
class Random {
public:
    // Zero would stay zero through every shift and xor in next(), so it is replaced by 1.
    explicit Random(quint32 seed) : m_state(seed ? seed : 1) {}
    // A 32-bit xorshift: each step folds a shifted copy of the state into itself. From state 1 the
    // three steps give 8193, 8193 and 270369. A state other than zero never becomes zero.
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Both ends are included, and high must not be below low. With 270369 drawn, between(1, 100)
    // gives 1 + 69 = 70. Equal ends still use up a draw.
    int between(int low, int high) { return low + int(next() % quint32(high - low + 1)); }
    // The list must not be empty, as its size is the divisor.
    template <typename T>
    const T& pick(const QList<T>& list) { return list[int(next() % quint32(list.size()))]; }
    // 0 never succeeds and 100 always does, since the draw runs from 1 to 100.
    bool chance(int percent) { return between(1, 100) <= percent; }

private:
    quint32 m_state;
};

const QStringList kCompanies{"Bramblewood Logistics", "Calder Point Hospital", "Quillfeather Press",
                             "Tamsin Bay Council", "Oakmere Engineering", "Larkspur College"};
const QStringList kGroupNames{"Managers", "Sales Team", "Nursing Staff", "Editors", "Planning Office",
                              "Workshop Crew", "Teachers", "Board", "New Hires", "Help Desk", "Field Staff",
                              "Finance", "Design Studio", "Volunteers"};
const QStringList kFirstF{"Alma", "Bettina", "Clara", "Dagny", "Edith", "Freya", "Greta", "Hanne", "Ingrid",
                          "Johanna", "Karin", "Liesel", "Marta", "Nora", "Oda", "Petra", "Ruth", "Sanna",
                          "Tilde", "Ulla", "Vera", "Wilma", "Yara", "Zelda"};
const QStringList kFirstM{"Anton", "Bruno", "Carsten", "Dorian", "Emil", "Falk", "Gunnar", "Henrik", "Ivo",
                          "Jonas", "Kasper", "Linus", "Magnus", "Nils", "Oskar", "Piet", "Rasmus", "Sven",
                          "Torben", "Ulf", "Viggo", "Wendel", "Yannick", "Zeno"};
const QStringList kLast{"Aldermoor", "Birchfield", "Coldwater", "Dunmore", "Eskdale", "Fennick", "Gallowmere",
                        "Hartwell", "Ivybridge", "Juniper", "Kestrel", "Lindqvist", "Marchbank", "Northcote",
                        "Ollerton", "Pennywhistle", "Quarrington", "Rookwood", "Stonebridge", "Thistlewood",
                        "Underhill", "Vantongeren", "Whitlock", "Yarrowby", "Zimmerlund"};
const QStringList kRace{"", "Caucasian", "African American", "Hispanic", "Asian", "Native American", "Other"};
const QStringList kPosition{"Manager", "Clerk", "Nurse", "Engineer", "Teacher", "Sales", "Director",
                            "Technician", "Designer", "Volunteer", "Accountant", "Editor"};
const QStringList kEducation{"High school", "Some college", "Bachelor's", "Master's", "Doctorate", "Trade school"};

// One scale: the two poles in order, and the Form G maxima of each pole's score.
struct Scale {
    char first, second;
    int maxFirst, maxSecond;
};
// The order of the scales is shared by the Form M bounds, kLetterColumns, the pairs in kRawColumns
// and the bits of a person's type; change them together.
const Scale kScales[4] = {{'E', 'I', 51, 57}, {'S', 'N', 67, 51}, {'T', 'F', 65, 43}, {'J', 'P', 55, 61}};
// Form M clarity bounds and word-pair bounds by scale.
const int kMLow[4] = {11, 13, 12, 11};
const int kMHigh[4] = {21, 26, 24, 22};
const int kMDiscrepHigh[4] = {6, 17, 18, 6};

// Raw-point columns in pole order E, I, S, N, T, F, J, P.
const char* kRawColumns[8] = {"ERaw", "IRaw", "SRaw", "NRaw", "TRaw", "FRaw", "JRaw", "PRaw"};
const char* kLetterColumns[4] = {"EI", "SN", "TF", "JP"};

}  // namespace

// Returns true only after the commit. On failure it returns false and, if error is not null, puts
// the database's message there.
bool fill(QSqlDatabase& database, const Options& options, QString* error)
{
    Random rng(options.seed);
    // The message is taken before the rollback, which could otherwise replace it.
    auto failWith = [&](const QSqlQuery& q) {
        if (error)
            *error = q.lastError().text();
        database.rollback();
        return false;
    };
    if (!database.transaction()) {
        if (error)
            *error = database.lastError().text();
        return false;
    }

    // Groups: every form kind, spread over the organisations.
    const QStringList kinds{"M", "G", "C"};
    // Both lists are indexed by group number, not by key; people look up their group in them.
    QList<QString> groupForm;
    QList<int> groupKeys;
    QSqlQuery g(database);
    g.prepare("INSERT INTO Groups (GroupID, Company, \"Group\", Form, PrintGroup, Counter) VALUES (?, ?, ?, ?, 0, 0)");
    for (int i = 0; i < options.groups; ++i) {
        // Keys run from 1, or from 2 when key 1 is to stay free.
        const int key = i + (options.keyOneFree ? 2 : 1);
        // The first three groups take one form each, so at least three are needed to have them
        // all. Later ones are M in about 73 of 100 cases: 60 directly and a third of the other 40.
        const QString form = i < 3 ? kinds[i] : (rng.chance(60) ? QStringLiteral("M") : rng.pick(kinds));
        g.addBindValue(key);
        g.addBindValue(kCompanies[i % kCompanies.size()]);
        g.addBindValue(kGroupNames[i % kGroupNames.size()]);
        g.addBindValue(form);
        if (!g.exec())
            return failWith(g);
        groupKeys << key;
        groupForm << form;
    }

    // Twelve fixed columns, three for each scale and eight raw ones make 32. The values below must
    // be added in this same order, as they are bound by position.
    QStringList columns{"GroupID", "FIRST_NAME", "LAST_NAME", "GENDER", "BIRTH_DATE", "TAKE_DATE", "RACE",
                        "POSITION", "EDUCATION", "NOTES", "Form", "PrintIndividual"};
    for (int s = 0; s < 4; ++s)
        columns << kLetterColumns[s] << QStringLiteral("%1SCORE").arg(QLatin1String(kLetterColumns[s]))
                << QStringLiteral("%1DISCREP").arg(QLatin1String(kLetterColumns[s]));
    for (const char* raw : kRawColumns)
        columns << raw;
    QStringList marks(columns.size(), "?");
    QSqlQuery p(database);
    p.prepare(QStringLiteral("INSERT INTO MBTI (%1) VALUES (%2)").arg(columns.join(", "), marks.join(", ")));

    const QDate firstBirth(1948, 1, 1);
    const QDate firstTake(2019, 1, 1);
    for (int n = 0; n < options.people; ++n) {
        // Every group gets people; the first sixteen people cover the sixteen types.
        const int gi = options.evenGroups || n < options.groups ? n % options.groups : rng.between(0, options.groups - 1);
        const QString form = groupForm[gi];
        // Each bit of the type picks a pole, the highest bit for the first scale. Type 5 is 0101,
        // which gives E, N, T, P; 0 is ESTJ and 15 is INFP.
        const int type = n < 16 ? n : rng.between(0, 15);
        const bool man = rng.chance(48);
        QVariantList v;
        // People have no form C: those in a C group are stored as M, and only the group row keeps
        // the C.
        v << groupKeys[gi] << (man ? rng.pick(kFirstM) : rng.pick(kFirstF)) << rng.pick(kLast)
          << (man ? "M" : "F") << firstBirth.addDays(rng.between(0, 50 * 365)).toString(Qt::ISODate)
          << firstTake.addDays(rng.between(0, 6 * 365)).toString(Qt::ISODate) << rng.pick(kRace)
          << rng.pick(kPosition) << rng.pick(kEducation)
          << (rng.chance(10) ? QVariant(QStringLiteral("Attended the spring workshop")) : QVariant())
          << (form == "G" ? "G" : "M") << 0;
        // Starts as nulls, so people in a C group get NULL in all raw columns.
        QVariant raw[8];
        for (int s = 0; s < 4; ++s) {
            const Scale& scale = kScales[s];
            const bool secondPole = (type >> (3 - s)) & 1;
            const char letter = secondPole ? scale.second : scale.first;
            int score = 0;
            int discrep = 0;
            if (form == "G") {
                // Preference strength from the poles' points: 2d-1 for the first pole, 2d+1 for the second.
                int max = secondPole ? scale.maxSecond : scale.maxFirst;
                // Men have a lower maximum on F, so d ends at 18 and the score at 37.
                if (letter == 'F' && man)
                    max = 37;
                const int loser = rng.between(0, 8);
                // The first pole needs a lead of at least 1, while the second also wins a tie. For
                // E, d runs from 1 to 26 and the score from 1 to 51; for I, from 0 to 28 and from
                // 1 to 57.
                const int d = secondPole ? rng.between(0, (max - 1) / 2) : rng.between(1, (max + 1) / 2);
                score = secondPole ? 2 * d + 1 : 2 * d - 1;
                // Each scale owns two neighbouring slots, first pole then second. For an F result
                // the winner goes to slot 5 and the T points to slot 4.
                raw[2 * s + (secondPole ? 1 : 0)] = loser + d;
                raw[2 * s + (secondPole ? 0 : 1)] = loser;
            } else if (form == "M") {
                // Clarity is the reported pole's points; the other pole has fewer (a tie goes to the second).
                score = rng.between(kMLow[s], kMHigh[s]);
                const int other = rng.between(0, secondPole ? score : score - 1);
                raw[2 * s + (secondPole ? 1 : 0)] = score;
                raw[2 * s + (secondPole ? 0 : 1)] = other;
                if (rng.chance(15))
                    discrep = rng.between(1, std::min(kMDiscrepHigh[s], 4));
            } else {
                score = rng.between(1, 30);  // typed by hand
            }
            v << QString(QLatin1Char(letter)) << score << discrep;
        }
        for (const QVariant& r : raw)
            v << r;
        for (const QVariant& value : v)
            p.addBindValue(value);
        if (!p.exec())
            return failWith(p);
    }
    // A failed commit is rolled back too, again after its message is saved.
    if (!database.commit()) {
        if (error)
            *error = database.lastError().text();
        database.rollback();
        return false;
    }
    return true;
}

}  // namespace demodata
