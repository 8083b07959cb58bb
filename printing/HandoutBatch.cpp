#include "printing/HandoutBatch.h"

#include "platform/files/Folders.h"
#include "platform/ui/Ui.h"
#include "printing/HandoutChooserTable.h"
#include "printing/PrintProcedures.h"
#include "reportengine/DataViews.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

#include <algorithm>

namespace printing {

namespace {

// Why an "Individual" profile printed nothing.
QString pickATypeText()
{
    return QStringLiteral("The \"Individual\" profiles print once for each type picked under them; pick at least one type.");
}

// The heads of the ticked "Individual" profiles of which the plan prints nothing.
QStringList profilesLeftOut(const session::TickedItems& f, const QList<HandoutRun>& plan)
{
    QStringList heads;
    for (const HandoutItem& h : handoutChooserTable()) {
        if (h.memo != HandoutMemo::PerType || !f.handouts.contains(h.flag))
            continue;
        if (std::none_of(plan.cbegin(), plan.cend(), [&](const HandoutRun& r) { return r.flag == h.flag; }))
            heads << QString::fromUtf8(handoutProfileHead(h.column));
    }
    return heads;
}

// "A", "A and B", "A, B and C".
QString spokenList(const QStringList& items)
{
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

}  // namespace

QString handoutMemoFolder() { return files::withTrailingSeparator(files::reportsFolder()); }

QList<HandoutRun> planHandoutBatch(const session::TickedItems& f, bool colour, bool formM, const QString& memoFolder)
{
    const QString c = colour ? QStringLiteral("C") : QString();
    const QString m = formM ? QStringLiteral("M") : QString();
    const QStringList& types = reportengine::typeOrder();
    QList<HandoutRun> runs;
    for (const HandoutItem& h : handoutChooserTable()) {
        if (!f.handouts.contains(h.flag))
            continue;
        const QString name = (h.formM ? m : QString()) + c + QLatin1String(h.name);
        switch (h.memo) {
        case HandoutMemo::None:
            runs.append({h.flag, name, {}, 0});
            break;
        case HandoutMemo::File:
            runs.append({h.flag, name, memoFolder + QLatin1String(h.memoName), 0});
            break;
        case HandoutMemo::PerType:
            for (int i = 0; i < 16; ++i) {
                const int copies = f.typeCopies[size_t(i)];
                // A count below 1 would ask the printer for nothing or for an error: the type is left out.
                if (!f.typePicks.contains(i) || copies < 1)
                    continue;
                runs.append({h.flag, name, memoFolder + types.at(i).toLower() + QLatin1String(h.memoName), copies});
            }
            break;
        }
    }
    return runs;
}

void PrintHandoutBatch(const session::PrintRequest& request, JobContext& job)
{
    if (request.requestSource != session::RequestSource::HandoutChooser)
        return;
    const bool colour = request.colourPrefix == QLatin1String("C");
    const QString memoFolder = handoutMemoFolder();
    const QList<HandoutRun> plan = planHandoutBatch(request.ticked, colour, job.formMTicked, memoFolder);
    if (plan.isEmpty()) {
        // Only "Individual" profiles were ticked, with no type picked under them.
        job.outcome.dispatch = Dispatch::NothingToPrint;
        ui::current().message(QStringLiteral("Nothing was printed. ") + pickATypeText(), ui::Buttons::Ok,
                              ui::Icon::Exclamation);
        return;
    }
    job.outcome.dispatch = Dispatch::Printed;
    // Beside other handouts, such a profile is named in the closing message rather than dropped.
    const QStringList leftOut = profilesLeftOut(request.ticked, plan);
    if (!leftOut.isEmpty())
        job.outcome.leftOut = (leftOut.size() == 1 ? QStringLiteral("The \"Individual\" profile of %1 was not printed. ")
                                                   : QStringLiteral("The \"Individual\" profiles of %1 were not printed. "))
                                  .arg(spokenList(leftOut))
                              + pickATypeText();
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
