#include "entry/CopyMode.h"

#include "session/PersonHandover.h"
#include "platform/db/BoundControls.h"

using mbti::Field;

void CopyMode::takeHandover()
{
    m_taken = gCopyPerson == -1;
    if (!m_taken)
        return;
    mbti::PersonRecord& r = m_record;
    r[Field::FirstName] = gFirstName;
    r[Field::LastName] = gLastName;
    const QString letters[] = {gEI, gSN, gTF, gJP};
    const qint16 scores[] = {gEIScore, gSNScore, gTFScore, gJPScore};
    const qint16 discreps[] = {gEIDiscrep, gSNDiscrep, gTFDiscrep, gJPDiscrep};
    for (int s = 0; s < 4; ++s) {
        r[mbti::letterField(s)] = letters[s];
        r[mbti::scoreField(s)] = QString::number(scores[s]);
        r[mbti::discrepField(s)] = QString::number(discreps[s]);
    }
    r[Field::Gender] = gGender;
    r[Field::Position] = gPosition;
    r[Field::Race] = gRace;
    r[Field::Notes] = QStringLiteral("Copied ") + gNotes;
    r[Field::Education] = gEducation;
    r[Field::TakeDate] = db::dateToDisplay(gTakeDate);
    r[Field::BirthDate] = db::dateToDisplay(gBirthDate);
    r[Field::Title] = gTitle;
    r[Field::Suffix] = gSuffix;
}

bool CopyMode::startsNow()
{
    const bool first = !m_activated;
    m_activated = true;
    return first && m_taken && isOn();
}

const std::vector<Field>& CopyMode::copiedFields()
{
    static const std::vector<Field> fields = {
        Field::FirstName, Field::LastName, Field::EI, Field::EIScore, Field::EIDiscrep, Field::SN,
        Field::SNScore, Field::SNDiscrep, Field::TF, Field::TFScore, Field::TFDiscrep, Field::JP,
        Field::JPScore, Field::JPDiscrep, Field::Gender, Field::Position, Field::Race, Field::Notes,
        Field::Education, Field::TakeDate, Field::BirthDate, Field::Title, Field::Suffix};
    return fields;
}

bool CopyMode::isOn() const { return gCopyPerson == -1; }

void CopyMode::windowHidden()
{
    if (!m_leavingForMover)
        gCopyPerson = 0;
}
