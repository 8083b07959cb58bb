#include "scoring/RawPointsPanel.h"

#include "platform/text/LeadingNumber.h"

#include <algorithm>
#include <cmath>

namespace scoring {

namespace {

// The panel's boxes run in the record's field order.
constexpr Pole kRecordOrder[] = {PoleE, PoleI, PoleS, PoleN, PoleT, PoleF, PoleJ, PoleP};

// Read as the record window's number boxes read: blanks anywhere are skipped, reading stops at the
// first character that cannot continue the number, and a text without a number is 0.
qint16 wholeNumber(const QString& text)
{
    const double v = std::nearbyint(text::leadingNumber(text, text::Blanks::Anywhere).value_or(0));
    return qint16(std::clamp(v, -32768.0, 32767.0));
}

ui::Message errorMessage(const QString& text) { return {text, ui::Buttons::Ok, ui::Icon::Critical, kRawErrorTitle}; }
ui::Message problemMessage(const QString& text) { return {text, ui::Buttons::Ok, ui::Icon::None, kRawProblemTitle}; }

// A range check that failed: its message and the box it points to.
struct Failed {
    QString message;
    RawPointsProblem problem;
};

// A value out of range: the box is emptied for retyping.
Failed outOfRange(session::Field box, const QString& message) { return {message, {box, true}}; }
// A pair too high: both boxes are kept, the first pole's box gets the focus.
Failed pairTooHigh(session::Field box, const QString& message) { return {message, {box, false}}; }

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

QString scoreMessage(Pole pole) { return poleLetter(pole) + QStringLiteral(" score out of range!"); }
QString wordPairMessage(Pole pole) { return poleLetter(pole) + QStringLiteral(" Word Pair score out of range!"); }

bool outside(int v, int high) { return v < 0 || v > high; }

std::optional<Failed> formGChecks(bool woman, const PolePoints& points, const PolePoints& pairs)
{
    for (Pole p : kRecordOrder)
        if (outside(points[p], formGMaxPoints(p, woman)))
            return outOfRange(pointsBox(p), scoreMessage(p));
    // E and I are both tested for negatives before either is tested against its maximum.
    for (Pole p : {PoleE, PoleI})
        if (pairs[p] < 0)
            return outOfRange(wordPairBox(p), wordPairMessage(p));
    for (Pole p : {PoleE, PoleI})
        if (pairs[p] > formGMaxWordPairs(p))
            return outOfRange(wordPairBox(p), wordPairMessage(p));
    for (Pole p : {PoleS, PoleN, PoleT, PoleF, PoleJ, PoleP})
        if (outside(pairs[p], formGMaxWordPairs(p)))
            return outOfRange(wordPairBox(p), wordPairMessage(p));
    return std::nullopt;
}

std::optional<Failed> formMChecks(const PolePoints& points, const PolePoints& pairs)
{
    for (int s = ScaleEI; s <= ScaleJP; ++s) {
        const Pole a = firstPole(Scale(s));
        const Pole b = secondPole(Scale(s));
        for (Pole p : {a, b})
            if (outside(points[p], kFormMPoints[s]))
                return outOfRange(pointsBox(p), scoreMessage(p));
        if (points[a] + points[b] > kFormMPoints[s])
            return pairTooHigh(pointsBox(a), poleLetter(a) + QStringLiteral(" and/or ") + poleLetter(b)
                                                  + QStringLiteral(" score too high!"));
    }
    for (int s = ScaleEI; s <= ScaleJP; ++s) {
        const Pole a = firstPole(Scale(s));
        const Pole b = secondPole(Scale(s));
        for (Pole p : {a, b})
            if (outside(pairs[p], kFormMWordPairs[s]))
                return outOfRange(wordPairBox(p), wordPairMessage(p));
        if (pairs[a] + pairs[b] > kFormMWordPairs[s])
            return pairTooHigh(wordPairBox(a), poleLetter(a) + QStringLiteral(" and/or ") + poleLetter(b)
                                                    + QStringLiteral(" Word Pair score too high!"));
    }
    return std::nullopt;
}

// The record holds E before I; every other pole is in the same place.
int recordIndex(Pole pole) { return pole == PoleI ? 1 : pole == PoleE ? 0 : int(pole); }

}  // namespace

session::Field pointsBox(Pole pole) { return session::rawField(recordIndex(pole)); }

session::Field wordPairBox(Pole pole) { return session::rawDiscrepField(recordIndex(pole)); }

RawPointsOutcome scoreRawPoints(const session::PersonRecord& record, session::FormKind formKind, bool wordPairsShown,
                                qint16 rawFormKind)
{
    RawPointsOutcome outcome;
    const auto stop = [&outcome](const ui::Message& message, RawPointsProblem problem) {
        outcome.messages << message;
        outcome.problem = problem;
        return outcome;
    };

    // 1. Missing data. Only a Form M panel stops on an empty word-pair box; a Form G panel
    // reads it as 0 after the message. A hidden word-pair box that is empty asks for nothing: the
    // person can neither see nor fill it, so it reads as 0 without a message.
    bool anyEmpty = false;
    std::optional<session::Field> stopAt;
    for (Pole p : kRecordOrder) {
        if (record[pointsBox(p)].isEmpty()) {
            anyEmpty = true;
            if (!stopAt)
                stopAt = pointsBox(p);
        }
        if (wordPairsShown && record[wordPairBox(p)].isEmpty()) {
            anyEmpty = true;
            if (!stopAt && rawFormKind == 1)
                stopAt = wordPairBox(p);
        }
    }
    if (anyEmpty) {
        const ui::Message missing = errorMessage(QStringLiteral("Missing Data!"));
        if (stopAt)
            return stop(missing, {*stopAt, false});
        outcome.messages << missing;
    }

    PolePoints points{};
    PolePoints pairs{};
    for (Pole p : kRecordOrder) {
        points[p] = wholeNumber(record[pointsBox(p)]);
        pairs[p] = wholeNumber(record[wordPairBox(p)]);
    }

    // 2. A scale needs points on at least one pole.
    for (int s = ScaleEI; s <= ScaleJP; ++s) {
        const Pole a = firstPole(Scale(s));
        const Pole b = secondPole(Scale(s));
        if (points[a] + points[b] == 0)
            return stop(problemMessage(QStringLiteral("Both ") + poleLetter(a) + QStringLiteral(" and ")
                                       + poleLetter(b) + QStringLiteral(" can't be zero!")),
                        {points[a] == 0 ? pointsBox(a) : pointsBox(b), false});
    }

    // 3. to 5. Ranges by the form kind; anything but Form M is scored as Form G.
    const FormKind kind = formKind == FormKind::M ? FormKind::M : FormKind::G;
    const bool woman = record[session::Field::Gender] == QLatin1String("F");
    const std::optional<Failed> failed = kind == FormKind::M ? formMChecks(points, pairs) : formGChecks(woman, points, pairs);
    if (failed)
        return stop(errorMessage(failed->message), failed->problem);

    // 6. Convert, hidden word pairs included: the figures written agree with the word-pair points
    // the record keeps. Where no word-pair points were entered for a scale there is nothing to be
    // inconsistent with: its figure is 0, not the 1 that Form G's formula gives for 0 against 0.
    const ScoringResult result = ConvertPolePoints(kind, points, pairs);
    for (int s = ScaleEI; s <= ScaleJP; ++s) {
        const bool noPairs = record[wordPairBox(firstPole(Scale(s)))].isEmpty()
                             && record[wordPairBox(secondPole(Scale(s)))].isEmpty();
        outcome.written << qMakePair(session::letterField(s), result.letters[s])
                        << qMakePair(session::scoreField(s), QString::number(result.scores[s]))
                        << qMakePair(session::discrepField(s),
                                     QString::number(noPairs ? 0 : result.inconsistencies[s]));
    }
    return outcome;
}

}  // namespace scoring
