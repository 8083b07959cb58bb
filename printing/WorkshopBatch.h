#pragma once
// The workshop batch: one report per ticked workshop item (two for each introductory design: the
// design, then its running notes), in the batch's own printing order, which is not the order of
// the chooser's tabs.

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <array>

struct PrintRequest;

namespace printing {

class JobContext;

struct WorkshopItem {
    int flag;             // element of gWorkshopFlags
    QStringList reports;  // template base names, in the order they run
};

// Every workshop item, in printing order.
const QList<WorkshopItem>& workshopItems();

// The base names a batch runs for these flags (1 = print), in printing order.
QStringList workshopRuns(const std::array<qint16, 101>& flags);

// Request source 4: runs the items ticked in "Workshop Choices" on the job's report control. The
// first run that fails ends the batch; the success beep sounds only when every run went through.
void PrintWorkshopBatch(const PrintRequest& request, JobContext& job);

}  // namespace printing
