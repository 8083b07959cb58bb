#pragma once
// The reports of "Choose Reports to Print", each once: its box in the chooser and its run in the
// chooser's batch.

#include "session/PrintRequest.h"

#include <optional>
#include <vector>

namespace printing {

// What a run sends along besides the scope's parameters.
enum class ReportParam { None, WhoAmI, RosterCutOff, HighScoreCutOff };

struct ChooserReport {
    const char* box;        // the box's object name
    const char* caption;
    int windowPlace;        // the box's place among the chooser's boxes, from 0
    std::optional<session::ReportItem> item;  // none: a select-all box, which ticks its members and runs nothing
    const char* name;       // the template's base name; nullptr for a select-all box
    const char* formMName;  // the name when the Form M box is ticked; nullptr: the same
    bool scoped;            // the scope suffix follows the name
    bool titleUnscoped;     // the window title is set before the suffix is added
    ReportParam param;
};

// Every box, in the order the batch runs the reports; a select-all box stands before its members.
const std::vector<ChooserReport>& reportsChooserTable();

// The same boxes in the order the chooser shows them.
std::vector<const ChooserReport*> reportsChooserWindowOrder();

}  // namespace printing
