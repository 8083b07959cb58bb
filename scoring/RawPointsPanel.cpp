#include "scoring/RawPointsPanel.h"

#include "session/ScoringState.h"
#include "platform/ui/Ui.h"

#include <algorithm>
#include <optional>
#include <cmath>

namespace scoring {

namespace {

// The panel's boxes run in the record's field order.
constexpr Pole kRecordOrder[] = {PoleE, PoleI, PoleS, PoleN, PoleT, PoleF, PoleJ, PoleP};

qint16 wholeNumber(const QString& text)
{
    const double v = std::nearbyint(entry::boxNumber(text));
    return qint16(std::clamp(v, -32768.0, 32767.0));
}

// Form G highest points of a pole; F depends on the gender box ("F" exactly).
int formGMaxPoints(Pole pole, bool woman)
{
    switch (pole) {
    case PoleE: return 26;
    case PoleI: return 28;
    case PoleS: return 34;
    case PoleN: return 26;
    case PoleT: return 33;
    case PoleF: return woman ? 21 : 19;
    case PoleJ: return 28;
    case PoleP: return 30;
    }
    return 0;
}

int formGMaxWordPairs(Pole pole)
{
    switch (pole) {
    case PoleE: return 26;
    case PoleI: return 28;
    case PoleS: return 34;
    case PoleN: return 36;
    case PoleT: return 33;
    case PoleF: return 21;
    case PoleJ: return 28;
    case PoleP: return 30;
    }
    return 0;
}

// Form M limits per scale: each pole and the pair together.
constexpr int kFormMPoints[] = {21, 26, 24, 22};
constexpr int kFormMWordPairs[] = {6, 17, 18, 6};

class Checks {
public:
    explicit Checks(EntryForm& form) : m_form(form) {}

    // A value out of range: the box is emptied for retyping.
    bool outOfRange(mbti::Field box, const QString& message)
    {
        ui::current().message(message, ui::Buttons::Ok, ui::Icon::Critical, kRawErrorTitle);
        m_form.focus(box);
        m_form.setText(box, QString());
        return false;
    }

    // A pair too high: both boxes are kept, the first pole's box gets the focus.
    bool pairTooHigh(mbti::Field box, const QString& message)
    {
        ui::current().message(message, ui::Buttons::Ok, ui::Icon::Critical, kRawErrorTitle);
        m_form.focus(box);
        return false;
    }

private:
    EntryForm& m_form;
};

QString scoreMessage(Pole pole) { return poleLetter(pole) + QStringLiteral(" score out of range!"); }
QString wordPairMessage(Pole pole) { return poleLetter(pole) + QStringLiteral(" Word Pair score out of range!"); }

bool outside(int v, int high) { return v < 0 || v > high; }

bool formGChecks(EntryForm& form, const PolePoints& points, const PolePoints& pairs, bool wordPairsShown)
{
    Checks checks(form);
    const bool woman = form.text(mbti::Field::Gender) == QLatin1String("F");
    for (Pole p : kRecordOrder)
        if (outside(points[p], formGMaxPoints(p, woman)))
            return checks.outOfRange(pointsBox(p), scoreMessage(p));
    if (!wordPairsShown)
        return true;
    // E and I are both tested for negatives before either is tested against its maximum.
    for (Pole p : {PoleE, PoleI})
        if (pairs[p] < 0)
            return checks.outOfRange(wordPairBox(p), wordPairMessage(p));
    for (Pole p : {PoleE, PoleI})
        if (pairs[p] > formGMaxWordPairs(p))
            return checks.outOfRange(wordPairBox(p), wordPairMessage(p));
    for (Pole p : {PoleS, PoleN, PoleT, PoleF, PoleJ, PoleP})
        if (outside(pairs[p], formGMaxWordPairs(p)))
            return checks.outOfRange(wordPairBox(p), wordPairMessage(p));
    return true;
}

bool formMChecks(EntryForm& form, const PolePoints& points, const PolePoints& pairs, bool wordPairsShown)
{
    Checks checks(form);
    for (int s = ScaleEI; s <= ScaleJP; ++s) {
        const Pole a = firstPole(Scale(s));
        const Pole b = secondPole(Scale(s));
        for (Pole p : {a, b})
            if (outside(points[p], kFormMPoints[s]))
                return checks.outOfRange(pointsBox(p), scoreMessage(p));
        if (points[a] + points[b] > kFormMPoints[s])
            return checks.pairTooHigh(pointsBox(a), poleLetter(a) + QStringLiteral(" and/or ") + poleLetter(b)
                                                        + QStringLiteral(" score too high!"));
    }
    if (!wordPairsShown)
        return true;
    for (int s = ScaleEI; s <= ScaleJP; ++s) {
        const Pole a = firstPole(Scale(s));
        const Pole b = secondPole(Scale(s));
        for (Pole p : {a, b})
            if (outside(pairs[p], kFormMWordPairs[s]))
                return checks.outOfRange(wordPairBox(p), wordPairMessage(p));
        if (pairs[a] + pairs[b] > kFormMWordPairs[s])
            return checks.pairTooHigh(wordPairBox(a), poleLetter(a) + QStringLiteral(" and/or ") + poleLetter(b)
                                                          + QStringLiteral(" Word Pair score too high!"));
    }
    return true;
}

}  // namespace

namespace {

// The record holds E before I; every other pole is in the same place.
int recordIndex(Pole pole) { return pole == PoleI ? 1 : pole == PoleE ? 0 : int(pole); }

}  // namespace

mbti::Field pointsBox(Pole pole) { return mbti::rawField(recordIndex(pole)); }

mbti::Field wordPairBox(Pole pole) { return mbti::rawDiscrepField(recordIndex(pole)); }

void prepareRawPanel(EntryForm& form)
{
    const mbti::FormKind kind = form.formKind();
    session::scoring().gRawFormKind = kind == mbti::FormKind::M ? 1 : 0;
    askFormGGender(form);
}

void askFormGGender(EntryForm& form)
{
    if (form.formKind() != mbti::FormKind::G)
        return;
    const mbti::Field genderBox = mbti::Field::Gender;
    const QString gender = form.text(genderBox);
    if (gender == QLatin1String("M") || gender == QLatin1String("F"))
        return;

    // Form G scores F by gender, so the panel cannot open without one; Cancel asks again.
    form.focus(genderBox);
    ui::current().message(QStringLiteral("Form G raw scoring requires gender to be filled out!"), ui::Buttons::Ok,
                          ui::Icon::None, kRawProblemTitle);
    QString answer = ui::current().input(QStringLiteral("What gender is this person?")).toUpper();
    while (answer != QLatin1String("M") && answer != QLatin1String("F")) {
        ui::current().message(QStringLiteral("Must be F or M!"));
        answer = ui::current().input(QStringLiteral("What gender is this person?")).toUpper();
    }
    form.setText(genderBox, answer);
}

bool scoreRawPoints(EntryForm& form, bool wordPairsShown)
{
    // 1. Missing data. Only a Form M panel stops on an empty word-pair box; a Form G panel
    // reads it as 0 after the message. Hidden word-pair boxes are not looked at.
    bool anyEmpty = false;
    std::optional<mbti::Field> stopAt;
    for (Pole p : kRecordOrder) {
        if (form.text(pointsBox(p)).isEmpty()) {
            anyEmpty = true;
            if (!stopAt)
                stopAt = pointsBox(p);
        }
        if (wordPairsShown && form.text(wordPairBox(p)).isEmpty()) {
            anyEmpty = true;
            if (!stopAt && session::scoring().gRawFormKind == 1)
                stopAt = wordPairBox(p);
        }
    }
    if (anyEmpty) {
        ui::current().message(QStringLiteral("Missing Data!"), ui::Buttons::Ok, ui::Icon::Critical, kRawErrorTitle);
        if (stopAt) {
            form.focus(*stopAt);
            return false;
        }
    }

    PolePoints points{};
    PolePoints pairs{};
    for (Pole p : kRecordOrder) {
        points[p] = wholeNumber(form.text(pointsBox(p)));
        pairs[p] = wordPairsShown ? wholeNumber(form.text(wordPairBox(p))) : qint16(0);
    }

    // 2. A scale needs points on at least one pole.
    for (int s = ScaleEI; s <= ScaleJP; ++s) {
        const Pole a = firstPole(Scale(s));
        const Pole b = secondPole(Scale(s));
        if (points[a] + points[b] == 0) {
            ui::current().message(QStringLiteral("Both ") + poleLetter(a) + QStringLiteral(" and ") + poleLetter(b)
                                      + QStringLiteral(" can't be zero!"),
                                  ui::Buttons::Ok, ui::Icon::None, kRawProblemTitle);
            form.focus(points[a] == 0 ? pointsBox(a) : pointsBox(b));
            return false;
        }
    }

    // 3. to 5. Ranges by the form kind; anything but Form M is scored as Form G.
    const FormKind kind = form.formKind() == FormKind::M ? FormKind::M : FormKind::G;
    const bool passed = kind == FormKind::M ? formMChecks(form, points, pairs, wordPairsShown)
                                            : formGChecks(form, points, pairs, wordPairsShown);
    if (!passed)
        return false;

    // 6. Convert and write. Where no word-pair points were entered for a scale there is nothing to
    // be inconsistent with: its figure is 0, not the 1 that Form G's formula gives for 0 against 0.
    const ScoringResult result = ConvertPolePoints(kind, points, pairs);
    for (int s = ScaleEI; s <= ScaleJP; ++s) {
        const bool noPairs = !wordPairsShown
                             || (form.text(wordPairBox(firstPole(Scale(s)))).isEmpty()
                                 && form.text(wordPairBox(secondPole(Scale(s)))).isEmpty());
        form.setText(mbti::letterField(s), result.letters[s]);
        form.setText(mbti::scoreField(s), QString::number(result.scores[s]));
        form.setText(mbti::discrepField(s), QString::number(noPairs ? 0 : result.inconsistencies[s]));
    }
    return true;
}

}  // namespace scoring
