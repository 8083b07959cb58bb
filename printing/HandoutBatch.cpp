#include "printing/HandoutBatch.h"

#include "platform/files/Folders.h"
#include "platform/ui/Ui.h"
#include "printing/PrintProcedures.h"
#include "reportengine/DataViews.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

namespace printing {

namespace {

struct Single {
    int flag;
    const char* name;
};

// Handouts printed once under the colour prefix, before and after "Understanding Your Scores".
constexpr Single kBeforeScores[] = {
    {4, "Narrative"},
    {40, "Timeline"},
    {42, "Current Forms"},
    {12, "Lifestyle EI Highlights"},
    {13, "Lifestyle SN Highlights"},
    {14, "Lifestyle TF Highlights"},
    {15, "Lifestyle JP Highlights"},
};
constexpr int kScoresFlag = 36;
constexpr const char* kScoresName = "Understanding Your Scores";
constexpr Single kAfterScores[] = {
    {7, "Problem Solving Order"},
    {41, "Jungian Problem Solving"},
    {49, "Types Under Stress new"},
    {50, "Stress Intro"},
    {27, "Workshop Evaluation Form"},
    {56, "Typological Mirror Exercise Template"},
    {19, "Temperament and Learning"},
    {21, "Temperament and Leadership"},
    {20, "Temperament and Teaching"},
    {18, "Temperament Characteristics"},
    {65, "Temperament VJ Pictures"},
    {22, "Temperament and Teams"},
    {24, "Ten Commandments"},
    {48, "Group Pathways Pitfalls"},
    {38, "The Basic Three"},
    {25, "Resolving Conflict"},
    {37, "JP Strengths and Weaknesses"},
    {23, "Blank Type Table"},
    {64, "Numbers Type Table"},
    {66, "Type Functions and Communication Handout"},
    {67, "Team Type Analysis Worksheet"},
    {68, "Type Table Analysis Worksheet"},
    {69, "Decision Making Handout"},
    {70, "Change Initiative Action Plan"},
    {71, "Relationship Action Plan"},
    {72, "Team Building Action Plan"},
    {34, "All Profile QK"},
    {35, "All Profile QKAW"},
    {33, "All Profile QK16"},
    {62, "All Types Under Stress generic"},
    {57, "All Temperament Handout"},
};

// One report, fed the text of each temperament in turn.
constexpr const char* kTemperamentName = "Temperament Handout";
constexpr Single kTemperaments[] = {{58, "NF.txt"}, {59, "NT.txt"}, {60, "SJ.txt"}, {61, "SP.txt"}};

constexpr int kBlankFormFlag = 51;
constexpr const char* kBlankFormName = "Report Form Blank";

// The generic profiles: the report, and the ending of each type's memo text.
struct PerType {
    int flag;
    const char* name;
    const char* memoEnding;
};
constexpr PerType kPerType[] = {
    {52, "ProfileQKGeneric", "QK.txt"},
    {53, "Profile at Work Generic", "QKAW.txt"},
    {54, "Profile Velmora Generic", "16.txt"},
    {63, "Types Under Stress Generic", "Stress.txt"},
};

bool isSet(const TickedItems& f, int flag) { return f.handouts.contains(flag); }

}  // namespace

QString handoutMemoFolder() { return files::withTrailingSeparator(files::reportsFolder()); }

QList<HandoutRun> planHandoutBatch(const TickedItems& f, bool colour, bool formM, const QString& memoFolder)
{
    const QString c = colour ? QStringLiteral("C") : QString();
    const QString m = formM ? QStringLiteral("M") : QString();
    QList<HandoutRun> runs;
    auto single = [&](const Single& s) {
        if (isSet(f, s.flag))
            runs.append({s.flag, c + QLatin1String(s.name), {}, 0});
    };
    for (const Single& s : kBeforeScores)
        single(s);
    if (isSet(f, kScoresFlag))
        runs.append({kScoresFlag, m + c + QLatin1String(kScoresName), {}, 0});
    for (const Single& s : kAfterScores)
        single(s);
    for (const Single& t : kTemperaments)
        if (isSet(f, t.flag))
            runs.append({t.flag, c + QLatin1String(kTemperamentName), memoFolder + QLatin1String(t.name), 0});
    if (isSet(f, kBlankFormFlag))
        runs.append({kBlankFormFlag, m + c + QLatin1String(kBlankFormName), {}, 0});
    // The per-type profiles never carry the Form M letter.
    const QStringList& types = reportengine::typeOrder();
    for (const PerType& p : kPerType) {
        if (!isSet(f, p.flag))
            continue;
        for (int i = 0; i < 16; ++i) {
            const int copies = f.typeCopies[size_t(i)];
            // A count below 1 would ask the printer for nothing or for an error: the type is left out.
            if (!f.typePicks.contains(i) || copies < 1)
                continue;
            runs.append({p.flag, c + QLatin1String(p.name),
                         memoFolder + types.at(i).toLower() + QLatin1String(p.memoEnding), copies});
        }
    }
    return runs;
}

void PrintHandoutBatch(const PrintRequest& request, JobContext& job)
{
    if (request.requestSource != reqHandoutChooser)
        return;
    const bool colour = request.colourPrefix == QLatin1String("C");
    const QString memoFolder = handoutMemoFolder();
    const QList<HandoutRun> plan = planHandoutBatch(request.ticked, colour, job.formMTicked, memoFolder);
    if (plan.isEmpty()) {
        // Only "Individual" profiles were ticked, with no type picked under them.
        job.outcome.dispatch = Dispatch::NothingToPrint;
        ui::current().message(QStringLiteral("Nothing was printed. The \"Individual\" profiles print once for each "
                                             "type picked under them; pick at least one type."),
                              ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    job.outcome.dispatch = Dispatch::Printed;
    job.beginBatch(int(plan.size()), QStringLiteral("Printing the handouts chosen in \"Additional Handouts\""));
    reportengine::ReportControl& c = job.control;
    bool perType = false;
    for (const HandoutRun& r : plan) {
        c.WindowTitle = r.name;
        c.ReportName = r.name + QStringLiteral(".RSW");
        if (!r.memoFile.isEmpty())
            c.MemoFileName = r.memoFile;
        if (r.copies > 0) {
            c.CopiesToPrinter = r.copies;
            perType = true;
        }
        job.run();
        if (job.stopped())
            break;
    }
    // The per-type runs leave the memo folder itself behind, as they found it.
    if (perType)
        c.MemoFileName = memoFolder;
    job.beepWhenAllRan();
}

}  // namespace printing
