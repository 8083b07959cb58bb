#pragma once
// The partner reports: the couples and the workplace procedures of the printing options dialog.
// Both print their ticked pair reports over the data source "Velmora", whose one YouPartner row
// holds the pair the chooser wrote; for both people they print them again with the row swapped, and
// last they show the ticked chart documents.
//
// The swap is written (and committed, so the report engine reads it) before the second pass and
// undone after it, whatever happened in between: the row always ends as the person chose it.

#include "printing/PairChooserTable.h"
#include "session/TickedItems.h"

#include <QList>
#include <QString>

namespace session {
struct PrintRequest;
}

namespace printing {

class JobContext;

struct PartnerItem {
    int flag;
    QString name;   // report base name, or the document's file name in the Reports folder
    bool document;
};

// The items of a kind, in flag order.
const QList<PartnerItem>& partnerItems(PartnerKind kind);

struct PartnerRequest {
    PartnerKind kind = PartnerKind::Couples;
    session::PairNumbers ticked;        // by the items' flag numbers
    bool bothPartners = false;
};

// Runs the request on the job's report control. Stops at the first failure; a failed report run
// is left in the job's outcome (reported there once), any other failure is told to the person
// here, in one message. Returns whether everything succeeded.
bool printPartnerReports(const PartnerRequest& request, JobContext& job);

// The pair reports of each kind that the print request asks for.
void PrintCouplesReports(const session::PrintRequest& request, JobContext& job);
void PrintWorkplaceReports(const session::PrintRequest& request, JobContext& job);

}  // namespace printing
