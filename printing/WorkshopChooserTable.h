#pragma once
// The items of "Workshop Choices", each once: its box on the chooser's tabs and its reports in the
// workshop batch.

#include <vector>

namespace printing {

struct WorkshopTab {
    const char* caption;
    const char* array;  // the boxes of the tab are named "<array><element>"
    bool inOneRow;      // the presentation notes stand side by side; every other tab is one column
};

struct WorkshopChoice {
    int tab;              // index into workshopTabs()
    int element;          // of the tab's control array
    int place;            // the box's place on its tab, from 0, top (or left) first
    const char* caption;
    int flag;             // the item's number in the ticked workshop items
    const char* reports[2];  // template base names in run order; the second may be nullptr
};

// The tabs in the order the chooser shows them.
const std::vector<WorkshopTab>& workshopTabs();

// Every item, in the order the batch prints them.
const std::vector<WorkshopChoice>& workshopChoices();

// The same items in the order the chooser shows them: tab by tab, each tab top (or left) first.
std::vector<const WorkshopChoice*> workshopWindowOrder();

}  // namespace printing
