#pragma once
// The checks and the conversion behind the record window's raw points panel, as values: the
// window's "&Score" button hands over the record as typed and applies the outcome (messages, the
// box to correct, or the boxes to write). Nothing here shows anything or saves the record: the
// written boxes reach the data file when the person saves, after the entry rules.

#include "platform/ui/Ui.h"
#include "scoring/ConvertPolePoints.h"
#include "session/PersonRecord.h"

#include <QList>
#include <QPair>
#include <optional>

namespace scoring {

inline const QString kRawErrorTitle = QStringLiteral("Data Entry Error");
inline const QString kRawProblemTitle = QStringLiteral("Data Entry Problem");

// The pole's points box ("txtERaw" ... "txtPRaw") and word-pair box ("txtERawDiscrep" ...).
session::Field pointsBox(Pole pole);
session::Field wordPairBox(Pole pole);

// The box a failed check points to. The window gives it the focus (a hidden box cannot take it)
// and, after a range check, empties it for retyping.
struct RawPointsProblem {
    session::Field box = session::Field::ERaw;
    bool emptied = false;
};

// What a click of the panel's Score command comes to. The window shows `messages` in order; then,
// when a check failed, applies `problem` and the panel stays open; otherwise it writes `written`
// (letter, score and inconsistency box, scale by scale) and closes the panel.
struct RawPointsOutcome {
    QList<ui::Message> messages;
    std::optional<RawPointsProblem> problem;
    QList<QPair<session::Field, QString>> written;
};

// The missing-data, zero-pair and range checks in order, then the conversion. `kind` is the
// record window's form kind: anything but Form M is checked and scored as Form G. `rawFormKind` is
// gRawFormKind: only at 1 does an empty word-pair box stop the click; otherwise "Missing Data!" is
// told for it and it counts as 0. `wordPairsShown` is whether the window shows the word-pair boxes
// (the UseWP setting is 1); hidden ones are read, checked and scored all the same, except that an
// empty hidden box is no missing data and counts as 0 without a message. A scale whose two
// word-pair boxes are both empty gets the inconsistency figure 0. Only the points and the gender
// box of `record` are read.
RawPointsOutcome scoreRawPoints(const session::PersonRecord& record, session::FormKind kind, bool wordPairsShown,
                                qint16 rawFormKind);

}  // namespace scoring
