#pragma once
// The pair choosers: frmCounselling ("Counseling Reports and Handouts") and frmWorkRelationships
// ("Workplace Relationships"). The person picks who the reports are for (left) and the other person
// (right) from everyone in the current data file, ticks reports and chart documents, and OK writes
// the pair into the couples database and hands the batch to the printing options dialog.

#include "platform/db/DataSource.h"

#include <memory>

class QWidget;

namespace catalogue {

// Each lists the people over `connection`; a caller with none to give leaves it out, and the
// chooser opens its own to the front end.
std::unique_ptr<QWidget> makeCounsellingChooser(const db::Connection& connection = {});        // frmCounselling
std::unique_ptr<QWidget> makeWorkRelationshipsChooser(const db::Connection& connection = {});  // frmWorkRelationships

}  // namespace catalogue
