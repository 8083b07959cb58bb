#include "session/PersonHandover.h"

qint16 gCopyPerson = 0;

QString gFirstName;
QString gLastName;
QString gEI;
QString gSN;
QString gTF;
QString gJP;
qint16 gEIScore = 0;
qint16 gSNScore = 0;
qint16 gTFScore = 0;
qint16 gJPScore = 0;
qint16 gEIDiscrep = 0;
qint16 gSNDiscrep = 0;
qint16 gTFDiscrep = 0;
qint16 gJPDiscrep = 0;
QString gGender;
QString gPosition;
QString gRace;
QString gEducation;
QString gNotes;
QString gTakeDate;
QString gBirthDate;
QString gTitle;
QString gSuffix;

void resetPersonHandover()
{
    gCopyPerson = 0;
    for (QString* text : {&gFirstName, &gLastName, &gEI, &gSN, &gTF, &gJP, &gGender, &gPosition,
                          &gRace, &gEducation, &gNotes, &gTakeDate, &gBirthDate, &gTitle, &gSuffix})
        text->clear();
    for (qint16* number : {&gEIScore, &gSNScore, &gTFScore, &gJPScore, &gEIDiscrep, &gSNDiscrep,
                           &gTFDiscrep, &gJPDiscrep})
        *number = 0;
}
