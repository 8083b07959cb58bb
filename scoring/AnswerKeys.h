#pragma once
// The answer keys of Form M and Form G: which answer of which item gives how many points to which
// pole. The keys are data, not code: one text file per form in the key folder, read once and
// checked against the shape every genuine key has (rows per pole, weights, word-pair rows, items
// per scale). The publisher's key values are not shipped; until valid files are installed, every
// command that scores answers says which file is missing or which count is wrong, and scores
// nothing.
//
// Key file format ("FormM.key", "FormG.key"): UTF-8 text, one key row per line; blank lines and
// text after "#" are ignored. Seven columns separated by blanks:
//
//   form  sex  item   letter  pole  weight  wordpair
//   M     both 12     a       E     1       no
//   G     both 17/97  c       I     2       no      <- the letter in box 17 or its second box
//   G     both 14     b/c     T     1       no      <- either of two letters
//   G     men  -      -       T     1       yes     <- no item: counts on every sheet
//
// form: M or G; sex: both, men or women (only Form G T/F rows name a sex); item: 1 to 96, "17/97"
// or "-"; letter: a, b or c, "x/y" for either letter, "-" with no item; pole: E I S N T F J P;
// weight: 1 or 2; wordpair: yes or no.

#include "session/ScoringState.h"
#include "scoring/ConvertPolePoints.h"

#include <QList>
#include <QString>
#include <optional>

namespace scoring {

enum class KeySex { Both, Men, Women };

struct KeyRow {
    enum Match {
        Item,          // `item` holds `letter`
        EitherBox,     // box 17 or its second box (item 97) holds `letter`
        EitherLetter,  // `item` holds `letter` or `letter2`
        Always,        // no item: counts on every sheet
    };
    FormKind form = FormKind::M;
    KeySex sex = KeySex::Both;
    Match match = Item;
    int item = 0;
    QString letter;
    QString letter2;
    Pole pole = PoleE;
    int weight = 1;
    bool wordPair = false;
    int line = 0;  // of its key file, for messages
};

using AnswerKey = QList<KeyRow>;

// The item answers of one pass, index 1 to 126 (index 0 unused).
using AnswerColumn = session::AnswerColumn;

struct PoleCounts {
    PolePoints points{};
    PolePoints wordPairs{};
};

// The key file of a form ("FormM.key", "FormG.key").
QString keyFileName(FormKind form);

// Reads one key file: false with the file, the line and what is wrong in `error`.
bool parseKeyText(FormKind form, const QString& text, const QString& fileName, AnswerKey* key, QString* error);

// Checks a key against every count a genuine key of the form has. False names the file and the
// first count that is wrong ("FormG.key: pole E has 20 rows; a Form G key has 19").
bool checkKeyShape(FormKind form, const AnswerKey& key, QString* error);

// The sixteen counters from the pass-1 answers. `man` chooses the men's or the women's T/F rows of
// Form G; Form M ignores it. Answers compare exactly: "A", " " and "" match nothing.
PoleCounts CountPolePoints(const AnswerKey& key, const AnswerColumn& answers, bool man);

// Items of the form's range with a pass-1 answer (a typed blank counts): 1 to 93 for Form M, 1 to
// 97 for Form G (the second box of item 17 is an item of its own).
qint16 CountEnteredItems(FormKind form, const AnswerColumn& answers);

// Fewer entered items than the form's limit (93 Form M, 75 Form G): asks whether to score anyway.
// True: score; false: go back to entry.
bool ConfirmFewItems(FormKind form, qint16 count);

// The installed keys ------------------------------------------------------------------------------

// The key folder: the setting AnswerKeyFolder, or "AnswerKeys" in the per-user data folder.
QString keyFolder();

// Both keys, read from the key folder on first use and kept. `valid` only when both files are
// there and pass the shape check; otherwise `problem` says which file is missing or wrong.
struct InstalledKeys {
    AnswerKey formM;
    AnswerKey formG;
    QString problemM;
    QString problemG;
};
const InstalledKeys& installedKeys();
// Reads the key folder again (tests, and after new keys were put there).
void reloadInstalledKeys();

// The key of a form for a command that is about to score; without a valid key it shows why
// (title "Answer Keys") and gives nothing, and the command scores nothing.
std::optional<AnswerKey> keyForScoring(FormKind form);

}  // namespace scoring
