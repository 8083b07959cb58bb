#pragma once
// One person handed to the record window by another window: the people mover fills these and sets
// copy mode, the record window takes them once when it opens in copy mode. The letters, scores and
// inconsistency figures double as the scoring result that the answer-sheet windows hand back.

#include <QString>
#include <QtGlobal>

// Copy mode: -1 on, 0 off.
extern qint16 gCopyPerson;

extern QString gFirstName;
extern QString gLastName;
// Type letters, scale order E/I, S/N, T/F, J/P.
extern QString gEI;
extern QString gSN;
extern QString gTF;
extern QString gJP;
// Preference scores.
extern qint16 gEIScore;
extern qint16 gSNScore;
extern qint16 gTFScore;
extern qint16 gJPScore;
// Word-pair inconsistency figures, 0 = none.
extern qint16 gEIDiscrep;
extern qint16 gSNDiscrep;
extern qint16 gTFDiscrep;
extern qint16 gJPDiscrep;
// Also kept up to date by the record window's gender box; the entry rules read it for the
// T/F inconsistency bounds.
extern QString gGender;
extern QString gPosition;
extern QString gRace;
extern QString gEducation;
extern QString gNotes;
extern QString gTakeDate;
extern QString gBirthDate;
// Carried for completeness; nothing fills them.
extern QString gTitle;
extern QString gSuffix;

// Copy mode off and every hand-over variable empty or 0 (tests, and a clean start).
void resetPersonHandover();
