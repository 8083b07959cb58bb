#include "entry/EntryForm.h"

#include "platform/text/LeadingNumber.h"

namespace entry {

session::PersonRecord EntryForm::record() const
{
    session::PersonRecord r;
    for (int i = 0; i < session::kFieldCount; ++i)
        r.setText(session::Field(i), text(session::Field(i)));
    return r;
}

double boxNumber(const QString& boxText)
{
    // Blanks anywhere are skipped, as the number boxes' own reading does.
    return text::leadingNumber(boxText, text::Blanks::Anywhere).value_or(0);
}

}  // namespace entry
