#include "catalogue/Overheads.h"

#include "session/OverheadTable.h"

#include <algorithm>


namespace catalogue {

namespace {

const Overhead kOverheads[kOverheadCount + 1] = {
    {"", ""},
    {"The &Cast", "CastofCharacters"},
    {"&Quote from Ardel", "ArdelQuote"},
    {"&What is the MBTI?", "WhatistheMBTI"},
    {"Individua&l Benefits", "IndividualBenefitsoftheMBTI"},
    {"Organi&zational Benefits", "OrganizationalBenefitsoftheMBTI"},
    {"Functions &of the Personality", "FunctionsofthePersonality"},
    {"Fo&ur Dichotomies Template", "4DICHOTOMIES"},
    {"S/&N Explanation", "PerceivingFunction"},
    {"&S/N Words", "GoodSNWords"},
    {"T/&F Explanation", "JudgingFunction"},
    {"&T/F Words", "GoodTFWords"},
    {"E/&I Explanation", "EnergySource"},
    {"&E/I Words", "GoodEIWords"},
    {"J/&P Explanation", "LifeStyleOrientation"},
    {"&J/P Words", "GoodJPWords"},
    {"Type Summary &Grid", "TypeBreakdown"},
    {"Tempe&rament Summary", "TheTemperamentsASummary"},
    {"Temperament Pat&hways && Pitfalls", "Temperament"},
    {"Ten Co&mmandments Outline", "TenCommandmentsofKorvaning"},
};

// The menu numbers the word lists 7 to 10 and the explanations 11 to 14 and puts the template
// last; the chooser lists each explanation above its words. Each entry ticks the box it names.
constexpr int kEntryBox[kOverheadCount + 1] = {0,  1,  2,  3,  4,  5, 6, 13, 9, 11,
                                               15, 12, 8, 10, 14, 7, 16, 17, 18, 19};

bool validRow(int row) { return row >= 1 && row <= kOverheadCount; }

}  // namespace

const Overhead& overhead(int row)
{
    Q_ASSERT(validRow(row));
    return kOverheads[row];
}

QString slideTitle(int row)
{
    const QString caption = QString::fromUtf8(overhead(row).caption);
    QString title;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;  // "&x" shows x; "&&" shows "&"
        title += caption[i];
    }
    return title;
}

int boxForCatalogueEntry(int entry) { return validRow(entry) ? kEntryBox[entry] : 0; }

QString styleFolder(OverheadStyle style)
{
    switch (style) {
    case OverheadStyle::ColorOverheads:
        return QStringLiteral("ColorOverheads");
    case OverheadStyle::ColorHandouts:
        return QStringLiteral("ColorHandouts");
    case OverheadStyle::BlackWhite:
        break;
    }
    return QStringLiteral("BW");
}

QString allSlidesFile(OverheadStyle style)
{
    return QStringLiteral("AllSlides") + styleFolder(style) + QLatin1String(kSlideExtension);
}

OverheadSelection::OverheadSelection()
{
    // The window's design state; the process-wide flag and count are the load's and the
    // commands' business.
    for (int k = 0; k <= kOverheadCount; ++k)
        m_number[size_t(k)] = k;
}

void OverheadSelection::load()
{
    session::slideNumbering().count = 0;
    m_editable = false;
    for (int k = 1; k <= kOverheadCount; ++k) {
        if (session::gOverheadTable[size_t(k)][0] == QLatin1String("1"))
            m_ticked[size_t(k)] = true;
        session::gOverheadTable[size_t(k)][0].clear();  // a mark is for one opening only
    }
}

void OverheadSelection::startNumbering()
{
    // Rows ticked before the first arrow click (preselected or ticked directly) keep their tick
    // and take the first numbers, in row order.
    session::slideNumbering().started = true;
    m_editable = false;
    int n = 0;
    for (int k = 1; k <= kOverheadCount; ++k)
        m_number[size_t(k)] = m_ticked[size_t(k)] ? ++n : 0;
    session::slideNumbering().count = n;
}

void OverheadSelection::tick(int row)
{
    m_ticked[size_t(row)] = true;
    m_byArrow[size_t(row)] = true;
    session::slideNumbering().count = std::min(session::slideNumbering().count + 1, kOverheadCount);
    m_number[size_t(row)] = session::slideNumbering().count;
}

void OverheadSelection::untick(int row)
{
    const int gone = m_number[size_t(row)];
    m_ticked[size_t(row)] = false;
    m_byArrow[size_t(row)] = false;
    m_number[size_t(row)] = 0;
    // A row ticked by its check box holds no number of the count: nothing to close up.
    if (gone <= 0)
        return;
    for (int k = 1; k <= kOverheadCount; ++k)
        if (m_number[size_t(k)] > gone)
            --m_number[size_t(k)];
    session::slideNumbering().count = std::max(session::slideNumbering().count - 1, 0);
}

void OverheadSelection::clickArrow(int row)
{
    if (!validRow(row))
        return;
    if (!session::slideNumbering().started)
        startNumbering();
    const bool ticked = m_ticked[size_t(row)];
    // A tick the arrows have not numbered yet is kept: its arrow puts the row next in order.
    const bool ordered = ticked && m_byArrow[size_t(row)];
    if (ticked)
        untick(row);
    if (!ordered)
        tick(row);
}

void OverheadSelection::clickBox(int row)
{
    if (validRow(row))
        m_ticked[size_t(row)] = !m_ticked[size_t(row)];
}

void OverheadSelection::resetAll()
{
    session::slideNumbering() = session::SlideNumbering();
    m_editable = true;
    for (int k = 0; k <= kOverheadCount; ++k) {
        m_ticked[size_t(k)] = false;
        m_byArrow[size_t(k)] = false;
        m_number[size_t(k)] = k;
    }
}

bool OverheadSelection::typeNumber(int row, int number)
{
    if (!validRow(row) || !m_editable || number < 0 || number > kMaxOverheadNumber)
        return false;
    m_number[size_t(row)] = number;
    return true;
}

QList<int> OverheadSelection::showOrder() const
{
    QList<int> rows;
    for (int k = 1; k <= kOverheadCount; ++k)
        if (m_ticked[size_t(k)])
            rows << k;
    std::stable_sort(rows.begin(), rows.end(),
                     [this](int a, int b) { return m_number[size_t(a)] < m_number[size_t(b)]; });
    return rows;
}

QList<int> OverheadSelection::viewerStartOrder() const
{
    QList<int> rows = showOrder();
    std::reverse(rows.begin(), rows.end());
    return rows;
}

void OverheadSelection::writeTable() const
{
    for (int k = 1; k <= kOverheadCount; ++k) {
        auto& row = session::gOverheadTable[size_t(k)];
        row[1] = m_ticked[size_t(k)] ? QStringLiteral("1") : QString();
        row[2] = QString::fromLatin1(overhead(k).baseName);
        row[3] = QString::number(m_number[size_t(k)]);
    }
}

}  // namespace catalogue
