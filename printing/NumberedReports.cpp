/*
 * Maps a report number to its template name and works out the runs that a single-report request
 * makes, without printing anything itself. The rows of kRows are copied once into a list of
 * NumberedReport, and a hash over that list serves the lookups. planSingleReport looks first at
 * the design flags, then finds the entry, builds the template name from it and fills a SinglePlan
 * for the caller to carry out. An unknown number is no error here: it leaves a plan without runs.
 */
#include "printing/NumberedReports.h"

#include <QHash>

namespace printing {

namespace {

// Bits of Row::extras, so each needs a value of its own that is a power of two. Report 51 has
// kFormM|kWhoAmI, which is 3, and numberedReports() takes it apart again with one mask for each
// bit.
enum Extra { kFormM = 1, kWhoAmI = 2, kCutOff = 4 };
// One-letter names that keep the table rows short; they mean nothing beyond the Family values they
// stand for.
constexpr Family S = Family::Scoped;
constexpr Family H = Family::Handout;
constexpr Family P = Family::Plain;

// The compact form of a table row. clearName comes last and has a default, so that a row without a
// second name can leave it out.
struct Row {
    qint16 number;
    const char* name;
    Family family;
    int extras;
    const char* clearName = nullptr;  // the name with the Form M box clear, where it is another
};

// The report-number table: base names exact to the character, as the template files are named.
const Row kRows[] = {
    {4, "Narrative", H, 0},
    {6, "Sample Participants Memo", H, 0},
    {12, "Lifestyle EI Highlights", H, 0},
    {13, "Lifestyle SN Highlights", H, 0},
    {14, "Lifestyle TF Highlights", H, 0},
    {15, "Lifestyle JP Highlights", H, 0},
    {18, "Temperament Characteristics", H, 0},
    {19, "Temperament and Teaching", H, 0},
    {20, "Temperament and Learning", H, 0},
    {21, "Temperament and Leadership", H, 0},
    {22, "Temperament and Teams", H, 0},
    {23, "Blank Type Table", H, 0},
    {24, "Ten Commandments", H, 0},
    {25, "Resolving Conflict", H, 0},
    {26, "The Basic Three", H, 0},
    {27, "Workshop Evaluation Form", H, 0},
    {29, "Contracting Questions", P, 0},
    {30, "Administering the MBTI", P, 0},
    {31, "Organizing the Data", P, 0},
    {32, "Storing Scored Data", P, 0},
    {33, "Room Set up", P, 0},
    {34, "Materials Kit", P, 0},
    {35, "Selecting Groups", P, 0},
    {36, "Running Workshops", P, 0},
    {37, "Working With Two Trainers", P, 0},
    {38, "Large Group Tips", P, 0},
    {39, "Non Diverse Groups", P, 0},
    {40, "Non Diverse Groups Exercise", P, 0},
    {41, "Group Modal Tips", P, 0},
    {42, "Matching Your Type", P, 0},
    {43, "ZARU Data Letter", P, 0},
    {44, "Ethical Considerations", P, 0},
    {45, "Profile", S, 0},
    {46, "Profile At Work", S, 0},
    {47, "Profile Velmora", S, 0},
    {48, "Group Pathways Pitfalls", P, 0},
    {49, "Types Under Stress", P, 0},
    {50, "Type Table", S, kWhoAmI},
    {51, "Report Form", S, kFormM|kWhoAmI},
    {52, "MBTI Results By Last Name", S, kFormM},
    {53, "MBTI Results By Type", S, kFormM},
    {54, "Function Pair", S, 0},
    {55, "Dominant", S, 0},
    {56, "MBTI Results By Temperament", S, 0},
    {57, "Opposite Groupings EI", S, 0},
    {58, "Opposite Groupings SN", S, 0},
    {59, "Opposite Groupings TF", S, 0},
    {60, "Opposite Groupings JP", S, 0},
    {62, "Pelks Famous 8", P, 0},
    {63, "Design Ideas for Little Time", P, 0},
    {64, "EI The Ideal Weekend", P, 0},
    {65, "EI Loose Lips Sink Ships", P, 0},
    {66, "EI The Continuum", P, 0},
    {67, "EI The Moving Continuum", P, 0},
    {68, "EI Energy Assessment", P, 0},
    {69, "SN Describe Anything", P, 0},
    {70, "SN Describe A Picture", P, 0},
    {71, "SN Spaghetti and Meatballs", P, 0},
    {72, "SN On the Road Again", P, 0},
    {73, "SN Continuum", P, 0},
    {74, "SN Moving Continuum", P, 0},
    {75, "SN Teacher's Dilemma", P, 0},
    {76, "TF Go Team Go", P, 0},
    {77, "TF Continuum", P, 0},
    {78, "TF Define a Concept", P, 0},
    {79, "TF Receiving Feedback", P, 0},
    {80, "TF Moving Continuum", P, 0},
    {81, "TF Putting Up a Good Fight", P, 0},
    {82, "TF Little League Dilemma", P, 0},
    {83, "JP Lifestyles", P, 0},
    {84, "JP Fishbowl", P, 0},
    {85, "JP Pick Up Sticks", P, 0},
    {86, "JP Continuum", P, 0},
    {87, "JP Moving Continuum", P, 0},
    {88, "JP Private Preferences", P, 0},
    {89, "Creative Temperaments", P, 0},
    {90, "Beware of Temperament", P, 0},
    {91, "Temperament Symbols", P, 0},
    {92, "Foolproof List", P, 0},
    {93, "High Perf Teams and TA", P, 0},
    {94, "Lecture Notes EI", P, 0},
    {95, "Lecture Notes SN", P, 0},
    {96, "Lecture Notes TF", P, 0},
    {97, "Lecture Notes JP", P, 0},
    {98, "The Horseshoe", P, 0},
    {99, "Facing Organizational Issues", P, 0},
    {100, "Korvaning Through Life", P, 0},
    {101, "QK Job Performance", P, 0},
    {102, "QK Org Analysis", P, 0},
    {103, "QK Vision Statement", P, 0},
    {104, "RQX Know Thyself", P, 0},
    {105, "RQX Teamwork", P, 0},
    {106, "RQX Dudu Vevirod", P, 0},
    {107, "Company Listing", P, 0},
    {109, "Type Table Percents", S, kWhoAmI},
    {110, "All Profile QK", H, 0},
    {111, "All Profile QKAW", H, 0},
    {112, "All Profile QK16", H, 0},
    {113, "Report Form 2", P, 0},
    {116, "Feedback Form", P, 0},
    {117, "Submission Form", P, 0},
    {119, "High Scores", S, kCutOff},
    {120, "CutOff Last Name", S, kCutOff},
    {121, "Understanding Your Scores", H, kFormM},
    {123, "Pelks Famous 8 Half", P, 0},
    {124, "Pelks Famous 8 Under", P, 0},
    {125, "Pelks Famous 8 Small", P, 0},
    {126, "Audio Tapes", P, 0},
    {127, "Video Tapes", P, 0},
    {128, "Starting with SN", P, 0},
    {129, "Strengths and Weaknesses", P, 0},
    {130, "Diagnosing the Type Chart", P, 0},
    {143, "JP Strengths and Weaknesses", H, 0},
    {145, "Timeline", H, 0},
    {146, "Jungian Problem Solving", H, 0},
    {147, "Current Forms", H, 0},
    {148, "Types Under Stress new", H, 0},
    {149, "Stress Intro", H, 0},
    {150, "Glossary", P, 0},
    {151, "Suggested Readings", P, 0},
    {152, "Problem Solving Order", H, 0},
    {153, "Type Table Gender", S, kWhoAmI},
    {159, "Report Form Blank", H, kFormM},
    {160, "QK Organizational Culture Scavenger Hunt", P, 0},
    {161, "QK Teaming by Four-Letter Type", P, 0},
    {162, "QK Typological Mirror", P, 0},
    {163, "Temperament Dictating Dos and Donts", P, 0},
    {164, "Temperament Unique Workplace Contributions", P, 0},
    {165, "EI Speak Up", P, 0},
    {166, "EI Getting to Know You", P, 0},
    {167, "SN Trainer Gone Mad", P, 0},
    {168, "TF Decisions in the Rear View Mirror", P, 0},
    {169, "TF Getting to Know You", P, 0},
    {170, "JP Loosen Up", P, 0},
    {171, "JP Getting to Know You", P, 0},
    {172, "Whats New With Form M", P, 0},
    {173, "Typological Mirror Exercise Template", H, 0},
    {174, "All Temperament Handout", H, 0},
    {176, "Temperament Profile", S, 0},
    {177, "SN Getting to Know You", P, 0},
    {178, "Label", S, kFormM, "gLabel"},
    {179, "Numbers Type Table", H, 0},
    {180, "Temperament VJ Pictures", H, 0},
    {181, "Team Profile", S, 0},
    {182, "IndiGroup Communication", S, 0},
    {183, "IndiGroup Conflict", S, 0},
    {184, "IndiGroup GoalSetting", S, 0},
    {185, "IndiGroup Leadership", S, 0},
    {186, "IndiGroup ProblemSolving", S, 0},
    {192, "JP Magical Mystery Tour", P, 0},
    {193, "Temperament Airport", P, 0},
    {194, "Temperament and Creative Problem Solving", P, 0},
    {195, "QK Type and Creative Problem Solving", P, 0},
    {196, "QK Type and Comunication", P, 0},
    {197, "QK Type and Decision Making", P, 0},
    {198, "Type Functions and Communication Handout", H, 0},
    {199, "SN Advantages and Disadvantages", P, 0},
    {200, "EI The Gift of Perception", P, 0},
    {201, "Temperament Change Ain't What it Used to Be", P, 0},
    {202, "QK Change Ain't What it Used to Be", P, 0},
    {203, "Temperament Team Building", P, 0},
    {204, "QK Team Building", P, 0},
    {205, "SN Let's Take a Walk", P, 0},
    {206, "Team Type Analysis Worksheet", H, 0},
    {207, "Type Table Analysis Worksheet", H, 0},
    {208, "QK Team Type Analysis", P, 0},
    {209, "Team Building Action Plan", H, 0},
    {210, "Change Initiative Action Plan", H, 0},
    {211, "Relationship Action Plan", H, 0},
    {212, "Decision Making Handout", H, 0},
    {213, "Score Envelope Labels", S, 0},
    {214, "Class Certificate", S, 0},
    {215, "Name Tag", S, 0},
    {216, "Name Tag Type", S, 0},
};

// Requests whose reports exist as text too: the design handouts and the workshop memo.
constexpr int kTextFileNumbers[] = {6, 62, 63, 123, 124, 125};

}  // namespace

// The list is built on the first call and never changed afterwards, so references and pointers
// into it stay good for later callers. The values in the braces follow the order of the fields in
// NumberedReport; a field added in the middle there has to be added at the same place here.
const QList<NumberedReport>& numberedReports()
{
    static const QList<NumberedReport> table = [] {
        QList<NumberedReport> t;
        for (const Row& r : kRows)
            t.append(NumberedReport{r.number, r.name, r.family, (r.extras & kFormM) != 0,
                                    (r.extras & kWhoAmI) != 0, (r.extras & kCutOff) != 0, r.clearName});
        return t;
    }();
    return table;
}

// The hash holds positions in the list, not copies of the entries, so the pointer returned leads
// into the shared table and the caller does not own it. Numbers may have gaps: 5 is not in the
// table and gives nullptr. If two rows had the same number, the later one would be found, because
// insert replaces the earlier position.
const NumberedReport* findNumberedReport(int number)
{
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        const QList<NumberedReport>& t = numberedReports();
        for (int i = 0; i < t.size(); ++i)
            h.insert(t[i].number, i);
        return h;
    }();
    const auto it = index.constFind(number);
    return it == index.constEnd() ? nullptr : &numberedReports()[*it];
}

// Builds the name from the inside out: base name, then prefix and suffix as the family allows,
// then the "M". With prefix "C", suffix " E" and Form M ticked, report 51 goes from "Report Form"
// to "CReport Form E" and ends as "MCReport Form E". A handout drops the suffix and a plain report
// drops both, whatever the caller passes.
QString numberedTemplateName(const NumberedReport& entry, const QString& colourPrefix,
                             const QString& scopeSuffix, bool formMTicked)
{
    // The tick counts only for an entry that has a Form M template; for the others a ticked box
    // changes nothing.
    const bool formM = entry.formMVariant && formMTicked;
    // Only the label entry, 178, has a second name: without prefix or suffix, a clear box gives
    // "gLabel" and a ticked one "MLabel".
    QString name = QString::fromUtf8(!formM && entry.clearBaseName ? entry.clearBaseName : entry.baseName);
    if (entry.family == Family::Scoped)
        name = colourPrefix + name + scopeSuffix;
    else if (entry.family == Family::Handout)
        name = colourPrefix + name;
    // Has to come after the colour prefix is added, since the template names have the "M" in front
    // of the colour letter.
    if (formM)
        name.prepend(QLatin1Char('M'));
    return name;
}

// The flags count only when they are exactly 1, the same test that planSingleReport makes. With
// either flag set the report number is not looked at.
bool offersTextFile(int reportNumber, int oneDayIntro, int halfDayIntro)
{
    if (oneDayIntro == 1 || halfDayIntro == 1)
        return true;
    for (int n : kTextFileNumbers)
        if (n == reportNumber)
            return true;
    return false;
}

namespace {

QString rsw(const QString& name) { return name + QStringLiteral(".RSW"); }

// Adds two runs to the plan, the design first and its running notes second, each titled with its
// own name. Going to text, each run writes to a file named after its report, so the second does
// not overwrite the first, and the closing message names both files. Otherwise printFileName stays
// empty and no message is set.
void planDesign(SinglePlan* plan, const char* first, const char* second, bool toText)
{
    for (const char* n : {first, second}) {
        const QString name = QString::fromLatin1(n);
        PlannedRun run;
        run.reportName = rsw(name);
        run.windowTitle = name;
        if (toText)
            run.printFileName = name + QStringLiteral(".txt");
        plan->runs.append(run);
    }
    if (toText)
        plan->afterMessage = QStringLiteral("Your text files are called '%1.txt' and '%2.txt'.")
                                 .arg(QString::fromLatin1(first), QString::fromLatin1(second));
}

}  // namespace

// Chooses one of the plan's paths and fills in what goes with it. The one-day flag wins over the
// half-day flag, so with both set only the one-day design is planned. The destination is taken as
// given: offersTextFile is not asked here, so the caller must have settled before whether text is
// allowed for this request.
SinglePlan planSingleReport(const PlanInput& in)
{
    SinglePlan plan;
    const bool toText = in.destination == session::PrintDestination::TextFile;
    // The design flags win over a report number.
    if (in.oneDayIntro == 1) {
        plan.path = PlanPath::OneDay;
        planDesign(&plan, "One Day Design", "Running the One Day Design", toText);
        return plan;
    }
    if (in.halfDayIntro == 1) {
        plan.path = PlanPath::HalfDay;
        planDesign(&plan, "Half Day Design", "Running the Half Day Design", toText);
        return plan;
    }
    const NumberedReport* entry = findNumberedReport(in.reportNumber);
    // The path is still Nothing and the list of runs is empty, so a caller that goes through the
    // runs does nothing.
    if (!entry)
        return plan;  // nothing to print: no report has that number

    PlannedRun run;
    const QString name = numberedTemplateName(*entry, in.colourPrefix, in.scopeSuffix, in.formMTicked);
    run.reportName = rsw(name);
    // The setsWhoAmI flag is kept apart from the text so that an empty credit is still sent, as
    // "WhoAmI=", while a report without this extra leaves the parameter alone.
    if (entry->whoAmI) {
        run.setsWhoAmI = true;
        run.whoAmI = QStringLiteral("WhoAmI=") + in.whoAmI;
    }
    // asksCutOff depends on the entry alone. A plan made before the answer is known therefore
    // already tells that the question is needed, but its cutOff is then just "CutOff=", and the
    // answer has to be put in before the run.
    if (entry->cutOff) {
        plan.asksCutOff = true;
        run.setsCutOff = true;
        run.cutOff = QStringLiteral("CutOff=") + in.cutOffAnswer;
    }
    // To text, the run writes to the one fixed file name and takes the template name as its title.
    // On the ordinary path both fields stay empty, which leaves the control's own values as they
    // are, and only this path asks for the beep.
    if (toText) {
        plan.path = PlanPath::TextFile;
        run.printFileName = QString::fromLatin1(kTextOutputFile);
        run.windowTitle = name;
    } else {
        plan.path = PlanPath::Ordinary;
        plan.beepsOnSuccess = true;
    }
    plan.runs.append(run);
    return plan;
}

}  // namespace printing
