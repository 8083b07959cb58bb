#include "session/PrintRequest.h"

qint16 gRequestSource = 0;
qint16 gReportNumber = 0;
qint16 gOneDayIntro = 0;
qint16 gPrintScope = 0;

void resetPrintRequest()
{
    gRequestSource = 0;
    gReportNumber = 0;
    gOneDayIntro = 0;
    gPrintScope = 0;
}
