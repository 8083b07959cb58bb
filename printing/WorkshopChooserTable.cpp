/*
 * Keeps the workshop items in two constant tables and hands them out in two orders. A row of the
 * item table ties one check box on one of the tabs to the number that stands for it among the
 * ticked items, and to one or two report templates. The order of the rows is data in itself:
 * workshopChoices() gives them as they stand, which is the printing order, while
 * workshopWindowOrder() arranges the same rows by tab and place for the chooser. Moving a row
 * therefore changes what prints first and leaves the window as it was.
 */
#include "printing/WorkshopChooserTable.h"

#include "printing/ChooserWindowOrder.h"

namespace printing {

namespace {

// A tab is known by its position in this list: the first number of a row in kChoices counts into
// it from 0, so 0 is the EI tab, 4 the presentation notes and 6 the designs. Inserting, removing
// or moving a tab shifts those behind it, and the rows below then need new numbers. The array name
// and a row's second number together name the box: tab 1 with element 11 is chkSN11. Elements
// count from 1, places from 0.
const std::vector<WorkshopTab> kTabs = {
    {"EI Exercises", "chkEI", false},
    {"SN Exercises", "chkSN", false},
    {"TF Exercises", "chkTF", false},
    {"JP Exercises", "chkJP", false},
    {"Presentation Notes", "chkNotes", true},
    {"Temperaments", "chkTemperaments", false},
    {"Designs", "chkDesigns", false},
    {"Organizational Applications", "chkOrganization", false},
    {"Team Applications", "chkTeam", false},
    {"Personal Applications", "chkPersonal", false},
};

// The later items of the organisational and team tabs come after the personal tab; those of the
// other tabs at the end of their own tab.
const std::vector<WorkshopChoice> kChoices = {
    {6, 1, 0, "Half-Day Introductory Workshop", 1, {"Half Day Design", "Running the Half Day Design"}},
    {6, 2, 1, "One Day Introductory Workshop", 2, {"One Day Design", "Running the One Day Design"}},
    {6, 3, 2, "Pelk's Famous Eight Group: Half/One Day", 3, {"Pelks Famous 8", nullptr}},
    {6, 4, 3, "Pelk's Famous Eight Group: Less Than Half-Day", 4, {"Pelks Famous 8 Half", nullptr}},
    {6, 5, 4, "Pelk's Famous Eight Group: Underrepresented Preferences", 5, {"Pelks Famous 8 Under", nullptr}},
    {6, 6, 5, "Pelk's Famous Eight Group: Small Group (6-12 Participants)", 6, {"Pelks Famous 8 Small", nullptr}},
    {6, 7, 6, "Design Ideas When There Is Not Adequate Time", 7, {"Design Ideas for Little Time", nullptr}},
    {0, 1, 0, "The Ideal Weekend - Basics", 8, {"EI The Ideal Weekend", nullptr}},
    {0, 2, 1, "Loose Lips Sink Ships - Basics", 9, {"EI Loose Lips Sink Ships", nullptr}},
    {0, 3, 2, "The Continuum - Basics", 10, {"EI The Continuum", nullptr}},
    {0, 4, 3, "The Moving Continuum - Beyond Basics", 11, {"EI The Moving Continuum", nullptr}},
    {0, 5, 4, "Organizational Energy Assessment - Beyond Basics", 12, {"EI Energy Assessment", nullptr}},
    {0, 6, 5, "Getting to Know You...and Me - Beyond Basics", 13, {"EI Getting to Know You", nullptr}},
    {0, 7, 6, "Speak Up/Bite Your Tongue - Beyond Basics", 14, {"EI Speak Up", nullptr}},
    {0, 8, 7, "The Gift of Perception - Beyond Basics", 73, {"EI The Gift of Perception", nullptr}},
    {1, 1, 0, "Describe a Picture - Basics", 15, {"SN Describe A Picture", nullptr}},
    {1, 2, 1, "Describe (Anything) - Basics", 16, {"SN Describe Anything", nullptr}},
    {1, 3, 2, "Spaghetti and Meatballs - Basics", 17, {"SN Spaghetti and Meatballs", nullptr}},
    {1, 4, 3, "On the Road Again - Basics", 18, {"SN On the Road Again", nullptr}},
    {1, 5, 4, "The Continuum - Basics", 19, {"SN Continuum", nullptr}},
    {1, 7, 7, "The Moving Continuum - Beyond Basics", 20, {"SN Moving Continuum", nullptr}},
    // The numbered report of the same exercise bears this spelling too: one template for both.
    {1, 8, 8, "Teacher's Dilemma - Beyond Basics", 21, {"SN Teacher's Dilemma", nullptr}},
    {1, 9, 9, "Getting to Know You...and Me - Beyond Basics", 22, {"SN Getting to Know You", nullptr}},
    {1, 6, 5, "Trainer Gone Mad - Basics", 23, {"SN Trainer Gone Mad", nullptr}},
    {1, 10, 10, "Advantages and Disadvantages - Beyond Basics", 72, {"SN Advantages and Disadvantages", nullptr}},
    {1, 11, 6, "Let's Take a Walk - Basics", 78, {"SN Let's Take a Walk", nullptr}},
    {2, 1, 0, "Go, Team, Go - Basics", 24, {"TF Go Team Go", nullptr}},
    {2, 2, 1, "The Continuum - Basics", 25, {"TF Continuum", nullptr}},
    {2, 3, 2, "Define \"A Concept\" - Basics", 26, {"TF Define a Concept", nullptr}},
    {2, 4, 3, "Receiving Feedback - Basics", 27, {"TF Receiving Feedback", nullptr}},
    {2, 5, 4, "The Moving Continuum - Beyond Basics", 28, {"TF Moving Continuum", nullptr}},
    {2, 6, 5, "Putting Up a Good Fight - Beyond Basics", 29, {"TF Putting Up a Good Fight", nullptr}},
    {2, 7, 6, "Little League Dilemma - Beyond Basics", 30, {"TF Little League Dilemma", nullptr}},
    {2, 8, 7, "Decisions in the Rear View Mirror - Beyond Basics", 31, {"TF Decisions in the Rear View Mirror", nullptr}},
    {2, 9, 8, "Getting to Know You...and Me - Beyond Basics", 32, {"TF Getting to Know You", nullptr}},
    {3, 1, 0, "Lifestyles of the Js and Ps - Basics", 33, {"JP Lifestyles", nullptr}},
    {3, 2, 1, "J/P Fishbowl - Basics", 34, {"JP Fishbowl", nullptr}},
    {3, 3, 2, "Pick-Up Sticks - Basics", 35, {"JP Pick Up Sticks", nullptr}},
    {3, 4, 3, "The Continuum - Basics", 36, {"JP Continuum", nullptr}},
    {3, 6, 5, "The Moving Continuum - Beyond Basics", 37, {"JP Moving Continuum", nullptr}},
    {3, 7, 6, "Putting Private Preferences Public - Beyond Basics", 38, {"JP Private Preferences", nullptr}},
    {3, 8, 7, "Getting to Know You...and Me - Beyond Basics", 39, {"JP Getting to Know You", nullptr}},
    {3, 9, 8, "Loosen Up/Tighten Up - Beyond Basics", 40, {"JP Loosen Up", nullptr}},
    {3, 5, 4, "Magical Mystery Tour - Basics", 66, {"JP Magical Mystery Tour", nullptr}},
    {5, 1, 0, "Creative Temperaments - Basics", 41, {"Creative Temperaments", nullptr}},
    {5, 2, 1, "Beware of Temperament - Basics", 42, {"Beware of Temperament", nullptr}},
    {5, 3, 2, "Temperament Symbols - Basics", 43, {"Temperament Symbols", nullptr}},
    {5, 4, 3, "The Foolproof List - Basics", 44, {"Foolproof List", nullptr}},
    {5, 6, 5, "High Performing Teams and TA - Beyond Basics", 45, {"High Perf Teams and TA", nullptr}},
    {5, 7, 6, "Dictating Dos and Don'ts - Beyond Basics", 46, {"Temperament Dictating Dos and Donts", nullptr}},
    {5, 8, 7, "Unique Workplace Contributions - Beyond Basics", 47, {"Temperament Unique Workplace Contributions", nullptr}},
    {5, 9, 8, "Creative Problem Solving - Beyond Basics", 67, {"Temperament and Creative Problem Solving", nullptr}},
    {5, 5, 4, "Temperament Airport - Basics", 68, {"Temperament Airport", nullptr}},
    {5, 10, 9, "Change Ain't What It Used To Be - Beyond Basics", 74, {"Temperament Change Ain't What it Used to Be", nullptr}},
    {5, 11, 10, "Team Building - Beyond Basics", 76, {"Temperament Team Building", nullptr}},
    {7, 1, 0, "Dudu Vevirod Visual Aids - Basics", 48, {"RQX Dudu Vevirod", nullptr}},
    {7, 2, 2, "Organizational Analysis - Type as Template", 49, {"QK Org Analysis", nullptr}},
    {7, 3, 3, "Job Performance Analysis - Type as Template", 50, {"QK Job Performance", nullptr}},
    {7, 4, 4, "Developing a Vision Statement - Type as Template", 51, {"QK Vision Statement", nullptr}},
    {7, 5, 5, "Facing Organizational Issues - Type as Template", 52, {"Facing Organizational Issues", nullptr}},
    {7, 6, 6, "Organizational Cultural Scavenger Hunt - Type as Template", 53, {"QK Organizational Culture Scavenger Hunt", nullptr}},
    {8, 1, 0, "Teamwork Profiles - Beyond Basics", 54, {"RQX Teamwork", nullptr}},
    {8, 2, 1, "Diagnosing the Type Table - Beyond Basics", 55, {"Diagnosing the Type Chart", nullptr}},
    {8, 6, 6, "The Horseshoe - Type as Template", 56, {"The Horseshoe", nullptr}},
    {8, 7, 7, "Teaming by Four Letter Type - Type as Template", 57, {"QK Teaming by Four-Letter Type", nullptr}},
    {9, 1, 0, "Know Thyself Profile - Basics", 58, {"RQX Know Thyself", nullptr}},
    {9, 2, 1, "Korvaning Through Life - Type as Template", 59, {"Korvaning Through Life", nullptr}},
    {9, 3, 2, "Individual Strengths and Weaknesses - Type as Template", 60, {"Strengths and Weaknesses", nullptr}},
    {9, 4, 3, "Typological Mirror...Mirror on the Wall - Type as Template", 61, {"QK Typological Mirror", nullptr}},
    {8, 3, 2, "Creative Problem Solving - Beyond Basics", 69, {"QK Type and Creative Problem Solving", nullptr}},
    {8, 4, 3, "Communication - Beyond Basics", 70, {"QK Type and Comunication", nullptr}},
    {8, 5, 4, "Decision Making - Beyond Basics", 71, {"QK Type and Decision Making", nullptr}},
    {7, 7, 1, "Change Ain't What It Used To Be - Beyond Basics", 75, {"QK Change Ain't What it Used to Be", nullptr}},
    {8, 8, 5, "Temperament Team Building - Beyond Basics", 77, {"QK Team Building", nullptr}},
    {4, 1, 0, "EI", 62, {"Lecture Notes EI", nullptr}},
    {4, 2, 1, "SN", 63, {"Lecture Notes SN", nullptr}},
    {4, 3, 2, "TF", 64, {"Lecture Notes TF", nullptr}},
    {4, 4, 3, "JP", 65, {"Lecture Notes JP", nullptr}},
};

}  // namespace

// The position in this list is what WorkshopChoice::tab refers to, so a caller that sorts or
// filters a copy loses that link. The list is filled during static initialisation; a static
// initialiser in another source file can't count on finding it ready.
const std::vector<WorkshopTab>& workshopTabs() { return kTabs; }

// Flags 1 to 78 occur once each but not in rising order: 73 stands between 14 and 15, and the
// presentation notes, 62 to 65, come last. An item must therefore be found by its flag, not by its
// row index. A new item needs an unused flag, a free place on its tab, and a row at the point
// where it should print. Only flags 1 and 2 have a second report, so readers of reports[1] must
// expect nullptr.
const std::vector<WorkshopChoice>& workshopChoices() { return kChoices; }

// The result holds pointers to rows instead of copies, so the flag and the reports of an item can
// be reached from its position in the window. The caller gets a list of its own and may reorder it
// without touching the printing order.
std::vector<const WorkshopChoice*> workshopWindowOrder()
{
    // The tab decides first and the place only within one tab; element and flag play no part. On
    // the SN tab, elements 6 and 11 have places 5 and 6 and so stand above element 7 at place 7,
    // although the batch prints flag 20 (element 7) before 23 and 78. The comparison has to stay a
    // strict "less than", false for a row against itself. Places must be unique within a tab,
    // since two rows sharing one would have no order between them.
    return inWindowOrder(kChoices, [](const WorkshopChoice& a, const WorkshopChoice& b) {
        return a.tab != b.tab ? a.tab < b.tab : a.place < b.place;
    });
}

}  // namespace printing
