/*
 * Holds one handed-over person from the opening of the window until its first activation.
 * takeHandover copies the shared hand-over variables into m_record, startsNow then gives the
 * single go-ahead, and isOn reads the shared flag afresh at each call.
 */
#include "entry/CopyMode.h"

#include "session/PersonHandover.h"
#include "platform/widgets/BoundControls.h"

namespace entry {

using session::Field;

void CopyMode::takeHandover()
{
    const session::PersonHandover& h = session::handover();
    // Remembered apart from the live flag: without it, copy mode switched on after this call could
    // start a copy from an empty record.
    m_taken = h.gCopyPerson == -1;
    if (!m_taken)
        return;
    session::PersonRecord& r = m_record;
    r[Field::FirstName] = h.gFirstName;
    r[Field::LastName] = h.gLastName;
    for (int s = 0; s < 4; ++s) {
        r[session::letterField(s)] = h.letter(s);
        r[session::scoreField(s)] = QString::number(h.score(s));
        r[session::discrepField(s)] = QString::number(h.discrep(s));
    }
    r[Field::Gender] = h.gGender;
    r[Field::Position] = h.gPosition;
    r[Field::Race] = h.gRace;
    r[Field::Notes] = QStringLiteral("Copied ") + h.gNotes;
    r[Field::Education] = h.gEducation;
    r[Field::TakeDate] = widgets::dateToDisplay(h.gTakeDate);
    r[Field::BirthDate] = widgets::dateToDisplay(h.gBirthDate);
    r[Field::Title] = h.gTitle;
    r[Field::Suffix] = h.gSuffix;
}

bool CopyMode::startsNow()
{
    // The activation is used up even when the answer is false, so a later one cannot start the
    // copy.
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

bool CopyMode::isOn() const { return session::handover().gCopyPerson == -1; }

}  // namespace entry
