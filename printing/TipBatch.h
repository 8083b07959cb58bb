#pragma once
// The trainer-tip batch of the printing options dialog: one report or document per ticked tip, in
// the tips' own order (not their numbers'). The first failure ends the batch: the tips after it are
// not printed, and the person is told once.

#include <QList>
#include <QString>

namespace session {
struct PrintRequest;
}

namespace printing {

class JobContext;

struct TipItem {
    int tip;        // the tip's number in the ticked tips
    QString name;   // report base name, or the document's file name in the Reports folder
    bool document;
    QString title;  // a document's title, as the chooser names it (a report's is its name)
    QString shown() const { return title.isEmpty() ? name : title; }
};

// Every tip in the order the batch visits them.
const QList<TipItem>& tipOrder();

// Runs the tips ticked in the request; a batch that ran to its end beeps when sound is on.
void PrintTipBatch(const session::PrintRequest& request, JobContext& job);

}  // namespace printing
