#pragma once
// One person handed to the record window by another window: the people mover fills these and sets
// copy mode, the record window takes them once when it opens in copy mode. The letters, scores and
// inconsistency figures double as the scoring result that the answer-sheet windows hand back.

#include "session/PersonRecord.h"

#include <QString>
#include <QtGlobal>

namespace session {

struct PersonHandover {
    // Copy mode: -1 on, 0 off.
    qint16 gCopyPerson = 0;

    QString gFirstName;
    QString gLastName;
    // Type letters, scale order E/I, S/N, T/F, J/P.
    QString gEI;
    QString gSN;
    QString gTF;
    QString gJP;
    // Preference scores.
    qint16 gEIScore = 0;
    qint16 gSNScore = 0;
    qint16 gTFScore = 0;
    qint16 gJPScore = 0;
    // Word-pair inconsistency figures, 0 = none.
    qint16 gEIDiscrep = 0;
    qint16 gSNDiscrep = 0;
    qint16 gTFDiscrep = 0;
    qint16 gJPDiscrep = 0;
    // Also kept up to date by the record window's gender box; the entry rules read it for the
    // T/F inconsistency bounds.
    QString gGender;
    QString gPosition;
    QString gRace;
    QString gEducation;
    QString gNotes;
    QString gTakeDate;   // stored form (ISO)
    QString gBirthDate;  // stored form (ISO)
    // Carried for completeness; nothing fills them.
    QString gTitle;
    QString gSuffix;

    // Scale order E/I, S/N, T/F, J/P.
    QString letter(int scale) const;
    qint16 score(int scale) const;
    qint16 discrep(int scale) const;

    // Copy mode off and every hand-over variable empty or 0 (tests, and a clean start).
    void reset() { *this = PersonHandover(); }
};

PersonHandover& handover();

}  // namespace session
