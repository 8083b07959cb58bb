#pragma once
// The handouts batch of "Additional Handouts": every ticked handout once, in a fixed order, and the
// generic type profiles once per picked type with that type's memo text and copy count. The colour
// box puts "C" in front of every name; the Form M box puts "M" in front of "Understanding Your
// Scores" and "Report Form Blank" only.

#include <QList>
#include <QString>

namespace session {
struct PrintRequest;
struct TickedItems;
}

namespace printing {

class JobContext;

// One run of the batch as it is set on the report control.
struct HandoutRun {
    int flag = 0;        // the number of the ticked handout that asked for it
    QString name;        // template name without ".RSW", prefixes included; also the window title
    QString memoFile;    // full path set before the run; empty: left as it stands
    int copies = 0;      // copies of a per-type run; 0: the dialog's count stands
};

// The runs of a request, in order. `memoFolder` ends with a separator. A picked type whose copy
// count is below 1 is left out.
QList<HandoutRun> planHandoutBatch(const session::TickedItems& ticked, bool colour, bool formM,
                                   const QString& memoFolder);

// The folder of the memo texts the batch names (the Reports folder), ending with a separator.
QString handoutMemoFolder();

// Request source 2: runs the plan of the request on the job's control, past failed runs.
// Beeps (sound on) only when every run went through.
void PrintHandoutBatch(const session::PrintRequest& request, JobContext& job);

}  // namespace printing
