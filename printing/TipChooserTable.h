#pragma once
// The trainer tips of "Choose Your Trainer Tips", each once: its box in the chooser and its run in
// the chooser's batch.

#include <vector>

namespace printing {

struct ChooserTip {
    const char* box;      // the box's object name
    const char* caption;
    bool rightColumn;     // the window's columns are filled from the top, left then right
    bool member;          // indented under the select-all box
    int tip;              // the tip's number in the ticked tips; 0 for the select-all box, which runs nothing
    const char* name;     // report base name, or the document's file name in the Reports folder
    bool document;
    const char* title;    // a document's title (a report's is its name); nullptr for a report
};

// Every box in the order of the window, which is also the order the batch visits the tips.
const std::vector<ChooserTip>& tipChooserTable();

}  // namespace printing
