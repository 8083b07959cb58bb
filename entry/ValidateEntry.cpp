#include "entry/ValidateEntry.h"

#include "platform/text/LeadingNumber.h"

#include "entry/PersonHandover.h"
#include "platform/ui/Ui.h"

#include <cmath>

namespace entry {

double boxNumber(const QString& boxText)
{
    // Blanks anywhere are skipped, as the number boxes' own reading does.
    return text::leadingNumber(boxText, text::Blanks::Anywhere).value_or(0);
}

namespace {

bool appliesTo(Forms forms, const QString& caption)
{
    switch (forms) {
    case Forms::All: return true;
    case Forms::G: return caption == kFormG;
    case Forms::M: return caption == kFormM;
    case Forms::NotG: return caption != kFormG;
    case Forms::PCI: return caption == kPCI;
    }
    return false;
}

bool sexMatches(Sex sex, const EntryForm& form)
{
    switch (sex) {
    case Sex::Any: return true;
    case Sex::BoxMan: return form.text(QStringLiteral("txtGender")) == QLatin1String("M");
    case Sex::BoxWoman: return form.text(QStringLiteral("txtGender")) == QLatin1String("F");
    case Sex::HandoverMan: return gGender == QLatin1String("M");
    case Sex::HandoverNotMan: return gGender != QLatin1String("M");
    }
    return false;
}

// Half of it equals half of it rounded down: 0 and -2 are even, -1 is odd.
bool isEven(double v)
{
    return v / 2 == std::floor(v / 2);
}

bool fails(const Condition& c, const QString& box, const EntryForm& form)
{
    const QString text = form.text(box);
    switch (c.test) {
    case Test::TextEmpty: return text.isEmpty();
    case Test::LetterEmpty: return text.isEmpty() || text == QLatin1String(" ");
    case Test::NotMOrF: return text != QLatin1String("M") && text != QLatin1String("F");
    case Test::Even: return isEven(boxNumber(text));
    case Test::EvenNotZero: {
        const double v = boxNumber(text);
        return isEven(v) && v != 0;
    }
    case Test::Outside: {
        const double v = boxNumber(text);
        return v < c.low || v > c.high;
    }
    case Test::BeyondPoleBound: {
        const double v = boxNumber(text);
        QString letter = form.text(c.letterBox);
        if (c.match == LetterMatch::UpperCased)
            letter = letter.toUpper();
        return v < 0 || (letter == c.firstPole && v > c.firstMax)
               || (letter == c.secondPole && v > c.secondMax);
    }
    }
    return false;
}

void applyAction(EntryForm& form, const EntryRule& rule)
{
    form.focus(rule.box);
    if (rule.action == Action::Empty)
        form.setText(rule.box, QString());
    else if (rule.action == Action::SetZero)
        form.setText(rule.box, QStringLiteral("0"));
}

}  // namespace

bool ValidateEntry(EntryForm& form)
{
    const QString caption = form.formCaption();
    for (const EntryRule& rule : entryRules()) {
        if (!appliesTo(rule.forms, caption) || !sexMatches(rule.sex, form))
            continue;
        if (rule.onlyWithInconsistency) {
            const QString typed = form.text(rule.box);
            if (typed.isEmpty() || typed == QLatin1String("0"))
                continue;
        }
        if (!fails(rule.when, rule.box, form))
            continue;

        switch (rule.kind) {
        case Kind::Error:
            // The box to correct is focused (and changed) before the message shows.
            applyAction(form, rule);
            ui::current().message(rule.message, ui::Buttons::Ok, ui::Icon::Critical, kErrorTitle);
            return false;
        case Kind::Notice:
            ui::current().message(rule.message, ui::Buttons::Ok, ui::Icon::None, kNoticeTitle);
            applyAction(form, rule);
            return false;
        case Kind::Question:
            if (ui::current().message(rule.message + kQuestionTail, ui::Buttons::YesNo, ui::Icon::None,
                                      kQuestionTitle, 1)
                == ui::Answer::Yes)
                continue;  // the typed value stands; later rows can still stop the run
            applyAction(form, rule);
            return false;
        }
    }
    return true;
}

}  // namespace entry
