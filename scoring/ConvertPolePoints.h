#pragma once
// Turning pole points and word-pair points into type letters, preference scores and word-pair
// inconsistency figures, by the rules of Form G or Form M. Every scoring path uses this one
// conversion.

#include "session/PersonRecord.h"

#include <QString>
#include <QtGlobal>
#include <array>

namespace scoring {

// Form M and PCI convert by the rules of Form M.
using FormKind = session::FormKind;

// Pole order of points: I, E, S, N, T, F, J, P (on E/I the second pole comes first).
enum Pole { PoleI, PoleE, PoleS, PoleN, PoleT, PoleF, PoleJ, PoleP };
using PolePoints = std::array<qint16, 8>;

// Scale order E/I, S/N, T/F, J/P.
enum Scale { ScaleEI, ScaleSN, ScaleTF, ScaleJP };

// One person's scoring result.
struct ScoringResult {
    std::array<QString, 4> letters;          // "E" or "I", "S" or "N", "T" or "F", "J" or "P"
    std::array<qint16, 4> scores{};          // preference scores
    std::array<qint16, 4> inconsistencies{};  // word-pair inconsistency figures, 0 = none
    PolePoints polePoints{};                 // the inputs, pole order
    PolePoints wordPairPoints{};
};

// The first and second pole of a scale, and their letters.
Pole firstPole(Scale scale);
Pole secondPole(Scale scale);
QString poleLetter(Pole pole);

// Pure: ties go to the second pole (I, N, F, P). Form G scores are 2d-1 for a first-pole letter
// and 2d+1 for a second-pole letter (1 on a tie); Form M scores are the winning pole's points.
// Points 0 and 0 give the second pole with score 1 (Form G) or 0 (Form M). Gender plays no part.
ScoringResult ConvertPolePoints(FormKind kind, const PolePoints& points, const PolePoints& wordPairs);

}  // namespace scoring
