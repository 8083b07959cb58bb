#include "session/ScoringState.h"

qint16 gRawFormKind = 0;
qint16 gRawI = 0;
qint16 gRawE = 0;
qint16 gRawS = 0;
qint16 gRawN = 0;
qint16 gRawT = 0;
qint16 gRawF = 0;
qint16 gRawJ = 0;
qint16 gRawP = 0;
qint16 gWPI = 0;
qint16 gWPE = 0;
qint16 gWPS = 0;
qint16 gWPN = 0;
qint16 gWPT = 0;
qint16 gWPF = 0;
qint16 gWPJ = 0;
qint16 gWPP = 0;
qint16 gScored = 0;

void resetScoringState()
{
    for (qint16* v : {&gRawFormKind, &gRawI, &gRawE, &gRawS, &gRawN, &gRawT, &gRawF, &gRawJ, &gRawP,
                      &gWPI, &gWPE, &gWPS, &gWPN, &gWPT, &gWPF, &gWPJ, &gWPP, &gScored})
        *v = 0;
}
