#include "entry/EntryForm.h"

#include "platform/text/LeadingNumber.h"

mbti::PersonRecord EntryForm::record() const
{
    mbti::PersonRecord r;
    for (int i = 0; i < mbti::kFieldCount; ++i)
        r.setText(mbti::Field(i), text(mbti::Field(i)));
    return r;
}

namespace entry {

double boxNumber(const QString& boxText)
{
    // Blanks anywhere are skipped, as the number boxes' own reading does.
    return text::leadingNumber(boxText, text::Blanks::Anywhere).value_or(0);
}

}  // namespace entry
