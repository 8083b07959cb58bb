#include "session/CurrentGroup.h"

qint16 gGroupID = 0;
QString gGroupName;
QString gCompanyName;
bool gFormM = false;
bool gFormPCI = false;
qint16 gBatchSize = 0;
qint16 gBatchDone = 0;

void formKindOf(const QString& formLetter, bool* formM, bool* formPCI)
{
    if (formLetter == QLatin1String("M")) {
        *formM = true;
        *formPCI = false;
    } else if (formLetter == QLatin1String("G")) {
        *formM = false;
        *formPCI = false;
    } else {
        *formM = true;
        *formPCI = true;
    }
}

void resetCurrentGroup()
{
    gGroupID = 0;
    gGroupName.clear();
    gCompanyName.clear();
    gFormM = false;
    gFormPCI = false;
    gBatchSize = 0;
    gBatchDone = 0;
}
