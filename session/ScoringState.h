#pragma once
// Process-wide state of type scoring. The letters, scores and inconsistency figures of a scoring
// result travel in the person hand-over variables (gEI ... gJPDiscrep), declared with them.

#include "session/PersonHandover.h"

#include <QtGlobal>

// Which rules the raw points panel's missing-data check follows: 1 Form M, 0 Form G. Set by the
// record window's Add and by the panel's opening.
extern qint16 gRawFormKind;

// Pole points of a scoring result, pole order I, E, S, N, T, F, J, P.
extern qint16 gRawI;
extern qint16 gRawE;
extern qint16 gRawS;
extern qint16 gRawN;
extern qint16 gRawT;
extern qint16 gRawF;
extern qint16 gRawJ;
extern qint16 gRawP;
// Word-pair points of a scoring result, pole order.
extern qint16 gWPI;
extern qint16 gWPE;
extern qint16 gWPS;
extern qint16 gWPN;
extern qint16 gWPT;
extern qint16 gWPF;
extern qint16 gWPJ;
extern qint16 gWPP;

// 1 when an answer-sheet window has left a scoring result for the record window, which takes it
// into its boxes when it becomes active again and sets this back to 0.
extern qint16 gScored;

// Every variable above back to 0 (the hand-over variables have resetPersonHandover()).
void resetScoringState();
