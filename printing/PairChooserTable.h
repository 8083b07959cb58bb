#pragma once
// The items of the two pair choosers, each once: its box in the chooser and what the partner
// reports run or open for it.

#include <vector>

namespace printing {

enum class PartnerKind { Couples, Workplace };

struct PairChoice {
    const char* box;      // the box's object name
    const char* caption;
    const char* name;     // report base name, or the document's file name in the Reports folder
    bool document;        // a handout box; otherwise a report box
};

// The items of a kind in flag order (flag 1 first), which is also the order of the chooser's boxes
// and of the runs: the reports, then the documents.
const std::vector<PairChoice>& pairChoices(PartnerKind kind);

}  // namespace printing
