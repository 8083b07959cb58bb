#pragma once
// Process-wide state of type scoring. The letters, scores and inconsistency figures of a scoring
// result travel in the person hand-over (gEI ... gJPDiscrep).

#include <QtGlobal>
#include <array>

namespace session {

struct ScoringState {
    // Which rules the raw points panel's missing-data check follows: 1 Form M, 0 Form G. Set by
    // the record window's Add and by the panel's opening.
    qint16 gRawFormKind = 0;

    // Pole points of a scoring result, pole order I, E, S, N, T, F, J, P.
    qint16 gRawI = 0;
    qint16 gRawE = 0;
    qint16 gRawS = 0;
    qint16 gRawN = 0;
    qint16 gRawT = 0;
    qint16 gRawF = 0;
    qint16 gRawJ = 0;
    qint16 gRawP = 0;
    // Word-pair points of a scoring result, pole order.
    qint16 gWPI = 0;
    qint16 gWPE = 0;
    qint16 gWPS = 0;
    qint16 gWPN = 0;
    qint16 gWPT = 0;
    qint16 gWPF = 0;
    qint16 gWPJ = 0;
    qint16 gWPP = 0;

    // 1 when an answer-sheet window has left a scoring result for the record window, which takes
    // it into its boxes when it becomes active again and sets this back to 0.
    qint16 gScored = 0;

    // The points in the record's order, E I S N T F J P.
    std::array<qint16, 8> pointsInRecordOrder() const { return {gRawE, gRawI, gRawS, gRawN, gRawT, gRawF, gRawJ, gRawP}; }
    std::array<qint16, 8> wordPairsInRecordOrder() const { return {gWPE, gWPI, gWPS, gWPN, gWPT, gWPF, gWPJ, gWPP}; }

    // Every variable back to 0.
    void reset() { *this = ScoringState(); }
};

ScoringState& scoring();

}  // namespace session
