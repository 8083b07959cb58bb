/*
 * Turns pole points into letters, scores and inconsistency figures, one scale at a time. The
 * lookup functions index their tables by enum value, so table order must follow the enums.
 * ConvertPolePoints settles each scale's letter first, because the inconsistency figure is
 * measured against it.
 */
#include "scoring/ConvertPolePoints.h"

namespace scoring {

Pole firstPole(Scale scale)
{
    static constexpr Pole poles[] = {PoleE, PoleS, PoleT, PoleJ};
    return poles[scale];
}

Pole secondPole(Scale scale)
{
    static constexpr Pole poles[] = {PoleI, PoleN, PoleF, PoleP};
    return poles[scale];
}

QString poleLetter(Pole pole)
{
    static const char* const letters[] = {"I", "E", "S", "N", "T", "F", "J", "P"};
    return QString::fromLatin1(letters[pole]);
}

ScoringResult ConvertPolePoints(FormKind kind, const PolePoints& points, const PolePoints& wordPairs)
{
    ScoringResult result;
    result.polePoints = points;
    result.wordPairPoints = wordPairs;

    for (int s = ScaleEI; s <= ScaleJP; ++s) {
        const Scale scale = Scale(s);
        const int a = points[firstPole(scale)];
        const int b = points[secondPole(scale)];
        const bool firstWins = a > b;  // a tie goes to the second pole
        result.letters[s] = poleLetter(firstWins ? firstPole(scale) : secondPole(scale));
        // Form G with 15 against 10 gives 2*5-1 = 9; with 10 against 15 it gives 2*5+1 = 11.
        if (kind == FormKind::G)
            result.scores[s] = qint16(firstWins ? 2 * (a - b) - 1 : 2 * (b - a) + 1);
        else
            result.scores[s] = qint16(firstWins ? a : b);

        // The inconsistency depends on the letter just found: it is the word pairs' own score
        // when they point the other way, else 0.
        const int wa = wordPairs[firstPole(scale)];
        const int wb = wordPairs[secondPole(scale)];
        // Equal pairs count as pointing to the second pole, so Form G pairs of 3 against 3 under a
        // first-pole letter give 1, not 0.
        const bool pairsFirst = wa > wb;
        int figure = 0;
        if (pairsFirst && !firstWins)
            figure = kind == FormKind::G ? 2 * (wa - wb) - 1 : wa;
        else if (!pairsFirst && firstWins)
            figure = kind == FormKind::G ? 2 * (wb - wa) + 1 : wb;
        result.inconsistencies[s] = qint16(figure);
    }
    return result;
}

}  // namespace scoring
