#include "printing/WorkshopBatch.h"

#include "printing/PrintProcedures.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"


namespace printing {

namespace {

WorkshopItem item(int flag, std::initializer_list<const char*> reports)
{
    WorkshopItem i{flag, {}};
    for (const char* r : reports)
        i.reports << QString::fromUtf8(r);
    return i;
}

}  // namespace

const QList<WorkshopItem>& workshopItems()
{
    // The later items of the organisational and team tabs come after the personal tab; those of
    // the other tabs at the end of their own tab.
    static const QList<WorkshopItem> items{
        item(1, {"Half Day Design", "Running the Half Day Design"}),
        item(2, {"One Day Design", "Running the One Day Design"}),
        item(3, {"Pelks Famous 8"}),
        item(4, {"Pelks Famous 8 Half"}),
        item(5, {"Pelks Famous 8 Under"}),
        item(6, {"Pelks Famous 8 Small"}),
        item(7, {"Design Ideas for Little Time"}),
        item(8, {"EI The Ideal Weekend"}),
        item(9, {"EI Loose Lips Sink Ships"}),
        item(10, {"EI The Continuum"}),
        item(11, {"EI The Moving Continuum"}),
        item(12, {"EI Energy Assessment"}),
        item(13, {"EI Getting to Know You"}),
        item(14, {"EI Speak Up"}),
        item(73, {"EI The Gift of Perception"}),
        item(15, {"SN Describe A Picture"}),
        item(16, {"SN Describe Anything"}),
        item(17, {"SN Spaghetti and Meatballs"}),
        item(18, {"SN On the Road Again"}),
        item(19, {"SN Continuum"}),
        item(20, {"SN Moving Continuum"}),
        // The numbered report of the same exercise bears this spelling too: one template for both.
        item(21, {"SN Teacher's Dilemma"}),
        item(22, {"SN Getting to Know You"}),
        item(23, {"SN Trainer Gone Mad"}),
        item(72, {"SN Advantages and Disadvantages"}),
        item(78, {"SN Let's Take a Walk"}),
        item(24, {"TF Go Team Go"}),
        item(25, {"TF Continuum"}),
        item(26, {"TF Define a Concept"}),
        item(27, {"TF Receiving Feedback"}),
        item(28, {"TF Moving Continuum"}),
        item(29, {"TF Putting Up a Good Fight"}),
        item(30, {"TF Little League Dilemma"}),
        item(31, {"TF Decisions in the Rear View Mirror"}),
        item(32, {"TF Getting to Know You"}),
        item(33, {"JP Lifestyles"}),
        item(34, {"JP Fishbowl"}),
        item(35, {"JP Pick Up Sticks"}),
        item(36, {"JP Continuum"}),
        item(37, {"JP Moving Continuum"}),
        item(38, {"JP Private Preferences"}),
        item(39, {"JP Getting to Know You"}),
        item(40, {"JP Loosen Up"}),
        item(66, {"JP Magical Mystery Tour"}),
        item(41, {"Creative Temperaments"}),
        item(42, {"Beware of Temperament"}),
        item(43, {"Temperament Symbols"}),
        item(44, {"Foolproof List"}),
        item(45, {"High Perf Teams and TA"}),
        item(46, {"Temperament Dictating Dos and Donts"}),
        item(47, {"Temperament Unique Workplace Contributions"}),
        item(67, {"Temperament and Creative Problem Solving"}),
        item(68, {"Temperament Airport"}),
        item(74, {"Temperament Change Ain't What it Used to Be"}),
        item(76, {"Temperament Team Building"}),
        item(48, {"RQX Dudu Vevirod"}),
        item(49, {"QK Org Analysis"}),
        item(50, {"QK Job Performance"}),
        item(51, {"QK Vision Statement"}),
        item(52, {"Facing Organizational Issues"}),
        item(53, {"QK Organizational Culture Scavenger Hunt"}),
        item(54, {"RQX Teamwork"}),
        item(55, {"Diagnosing the Type Chart"}),
        item(56, {"The Horseshoe"}),
        item(57, {"QK Teaming by Four-Letter Type"}),
        item(58, {"RQX Know Thyself"}),
        item(59, {"Korvaning Through Life"}),
        item(60, {"Strengths and Weaknesses"}),
        item(61, {"QK Typological Mirror"}),
        item(69, {"QK Type and Creative Problem Solving"}),
        item(70, {"QK Type and Comunication"}),
        item(71, {"QK Type and Decision Making"}),
        item(75, {"QK Change Ain't What it Used to Be"}),
        item(77, {"QK Team Building"}),
        item(62, {"Lecture Notes EI"}),
        item(63, {"Lecture Notes SN"}),
        item(64, {"Lecture Notes TF"}),
        item(65, {"Lecture Notes JP"}),
    };
    return items;
}

QStringList workshopRuns(const std::array<qint16, 101>& flags)
{
    QStringList runs;
    for (const WorkshopItem& i : workshopItems())
        if (flags[size_t(i.flag)] == 1)
            runs << i.reports;
    return runs;
}

void PrintWorkshopBatch(const PrintRequest& request, JobContext& job)
{
    if (request.requestSource != reqWorkshopChooser)
        return;
    job.outcome.dispatch = Dispatch::Printed;
    const QStringList runs = workshopRuns(request.flags.gWorkshopFlags);
    job.beginBatch(int(runs.size()), QStringLiteral("Printing the workshop items..."));
    reportengine::ReportControl& c = job.control;
    // No colour or Form M variant and no scope suffix: the items exist in one form only. No output
    // file either: the printing options never offer the text file for this request.
    for (int i = 0; i < runs.size(); ++i) {
        c.ReportName = runs[i];
        c.WindowTitle = c.ReportName;
        c.ReportName += QStringLiteral(".RSW");
        if (job.run())
            continue;
        // A failed run ends the batch; the one summary says what was left unprinted.
        if (!job.stopped() && !job.outcome.failures.isEmpty())
            job.outcome.failures.last().error +=
                laterItemsNotPrinted(runs.mid(i + 1), QStringLiteral("workshop report"));
        break;
    }
    job.beepWhenAllRan();
}

}  // namespace printing
