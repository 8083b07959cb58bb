#pragma once
// What a chooser's OK ticked, as a value: made by the OK, carried in the print request, read by
// the batch of the request's source. Named items (the reports and study reports) are enums; the
// numbered catalogues (handouts, tips, workshop items, pair items) keep their own numbers, each in
// a set of its own type so that one catalogue's numbers cannot be read as another's.

#include <QString>
#include <QtGlobal>

#include <array>
#include <bitset>
#include <cstddef>
#include <initializer_list>

namespace session {

// A set of items of one kind whose values are below Size. Tag tells apart sets of plain numbers.
template <typename Item, std::size_t Size, typename Tag = Item>
class TickSet {
public:
    TickSet() = default;
    TickSet(std::initializer_list<Item> items)
    {
        for (Item i : items)
            insert(i);
    }

    // Items outside the set's range are never ticked: inserting one is ignored, asking for one
    // says no.
    void insert(Item i) { set(i, true); }
    void set(Item i, bool ticked)
    {
        if (inRange(i))
            m_bits.set(std::size_t(i), ticked);
    }
    bool contains(Item i) const { return inRange(i) && m_bits.test(std::size_t(i)); }
    bool isEmpty() const { return m_bits.none(); }
    int count() const { return int(m_bits.count()); }
    bool operator==(const TickSet&) const = default;

private:
    static bool inRange(Item i) { return qint64(i) >= 0 && qint64(i) < qint64(Size); }
    std::bitset<Size> m_bits;
};

// The reports of "Choose Reports to Print" that print something (its select-all boxes do not).
enum class ReportItem : quint8 {
    TypeTable, TypeTablePercents, GenderTable, TeamProfile,
    Profile, ProfileAtWork, ProfileVelmora, Stress, TemperamentProfile,
    TeamworkCommunication, TeamworkConflict, TeamworkGoalSetting, TeamworkLeadership, TeamworkProblemSolving,
    OppositesEI, OppositesSN, OppositesTF, OppositesJP,
    CutOffRoster, ReportForm, ReportForm2, HighScores,
    Labels, EnvelopeLabels, Certificates, NameTags, NameTagsType,
    ByName, ByType, ByTemperament, FunctionPairs, Dominant,
    Count
};

// The reports of "Pelk's Study Reports".
enum class StudyItem : quint8 { RiskFactors, Constellations, SortedConstellations, Themes, Count };

using ReportItems = TickSet<ReportItem, std::size_t(ReportItem::Count)>;
using StudyItems = TickSet<StudyItem, std::size_t(StudyItem::Count)>;
using HandoutNumbers = TickSet<int, 101, struct HandoutNumbersTag>;    // 1 to 100
using TipNumbers = TickSet<int, 22, struct TipNumbersTag>;             // 1 to 21
using WorkshopNumbers = TickSet<int, 101, struct WorkshopNumbersTag>;  // 1 to 100
using PairNumbers = TickSet<int, 12, struct PairNumbersTag>;           // 1 to 11; each pair chooser its own
using TypeIndexes = TickSet<int, 16, struct TypeIndexesTag>;           // 0 to 15, in the type order

struct TickedItems {
    // "Choose Reports to Print", with the cut-off scores as typed.
    ReportItems reports;
    QString highScoreCutOff, rosterCutOff;
    // "Additional Handouts": the handouts, and the types picked for the generic profiles with the
    // copies of each (element i: type i of the type order).
    HandoutNumbers handouts;
    TypeIndexes typePicks;
    std::array<qint16, 16> typeCopies{};
    TipNumbers tips;
    WorkshopNumbers workshopItems;
    // The pair choosers: the counselling and the workplace items, and whether both partners get
    // the reports.
    PairNumbers couplesItems;
    PairNumbers workRelItems;
    bool bothPartners = false;
    StudyItems study;

    // Nothing of any catalogue ticked: the type picks, copies and cut-offs alone ask for nothing.
    bool isEmpty() const
    {
        return reports.isEmpty() && handouts.isEmpty() && tips.isEmpty() && workshopItems.isEmpty() &&
               couplesItems.isEmpty() && workRelItems.isEmpty() && study.isEmpty();
    }
};

}  // namespace session
