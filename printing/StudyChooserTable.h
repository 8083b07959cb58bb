#pragma once
// The study reports of "Pelk's Study Reports", each once: its box in the chooser and its run in the
// chooser's batch.

#include "session/PrintRequest.h"

#include <vector>

namespace printing {

struct ChooserStudy {
    const char* box;  // the box's object name
    const char* caption;
    session::StudyItem item;
    const char* name;  // the template's base name, before the colour prefix and scope suffix
};

// Every box in the order of the window, which is also the order the batch runs the reports.
const std::vector<ChooserStudy>& studyChooserTable();

}  // namespace printing
