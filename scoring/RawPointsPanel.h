#pragma once
// The checks and the conversion behind the record window's raw points panel: the window's "Ra&w"
// button calls prepareRawPanel before it shows the panel, and its "&Score" button calls
// scoreRawPoints, closing the panel when that answers true. Nothing here saves the record: the
// written boxes reach the data file when the person saves, after the entry rules.

#include "session/EntryForm.h"
#include "scoring/ConvertPolePoints.h"

namespace scoring {

inline const QString kRawErrorTitle = QStringLiteral("Data Entry Error");
inline const QString kRawProblemTitle = QStringLiteral("Data Entry Problem");

// The pole's points box ("txtERaw" ... "txtPRaw") and word-pair box ("txtERawDiscrep" ...).
mbti::Field pointsBox(Pole pole);
mbti::Field wordPairBox(Pole pole);

// The opening steps of the panel that are not the window's own: sets gRawFormKind (1 for Form M,
// else 0) and, on Form G with a gender box that holds neither "M" nor "F",
// focuses the gender box and asks for the gender until the upper-cased answer is "M" or "F",
// which it writes into the gender box. The window then shows the panel and focuses txtERaw.
void prepareRawPanel(EntryForm& form);
// The gender question alone: on Form G, while the gender box holds neither "M" nor "F".
void askFormGGender(EntryForm& form);

// The panel's score command: the missing-data, zero-pair and range checks in order, then the
// conversion written into the letter, score and inconsistency boxes. A failed check shows its
// message, focuses (and for a range, empties) its box, writes nothing else and answers false; the
// panel stays open. True: the boxes are written and the window closes the panel.
// `wordPairsShown` is whether the window shows the word-pair boxes (the UseWP setting is 1): hidden
// word-pair boxes are not read and count as 0 without a message, and every inconsistency figure is
// then 0. A scale whose two word-pair boxes are both empty also gets the inconsistency figure 0.
bool scoreRawPoints(EntryForm& form, bool wordPairsShown);

}  // namespace scoring
