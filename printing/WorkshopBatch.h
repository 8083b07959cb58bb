#pragma once
// The workshop batch: one report per ticked workshop item (two for each introductory design: the
// design, then its running notes), in the batch's own printing order, which is not the order of
// the chooser's tabs.

#include "session/TickedItems.h"

#include <QList>
#include <QStringList>

namespace session {
struct PrintRequest;
}

namespace printing {

class JobContext;

struct WorkshopItem {
    int flag;             // the item's number in the ticked workshop items
    QStringList reports;  // template base names, in the order they run
};

// Every workshop item, in printing order.
const QList<WorkshopItem>& workshopItems();

// The base names a batch runs for the ticked items, in printing order.
QStringList workshopRuns(const session::WorkshopNumbers& ticked);

// Request source 4: runs the items ticked in "Workshop Choices" on the job's report control. The
// first run that fails ends the batch; the success beep sounds only when every run went through.
void PrintWorkshopBatch(const session::PrintRequest& request, JobContext& job);

}  // namespace printing
