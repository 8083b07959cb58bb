#pragma once
// The pair choosers: frmCounselling ("Counseling Reports and Handouts") and frmWorkRelationships
// ("Workplace Relationships"). The person picks who the reports are for (left) and the other person
// (right) from everyone in the current data file, ticks reports and chart documents, and OK writes
// the pair into the couples database and hands the batch to the printing options dialog.

#include "platform/db/DataSource.h"

#include <memory>

class QWidget;

// Each lists the people over `connection` (a new one to the front end when that is not open).
std::unique_ptr<QWidget> makeCounsellingChooser(const db::Connection& connection);        // frmCounselling
std::unique_ptr<QWidget> makeWorkRelationshipsChooser(const db::Connection& connection);  // frmWorkRelationships
// The same, for callers with no connection to give: each opens its own.
std::unique_ptr<QWidget> makeCounsellingChooser();
std::unique_ptr<QWidget> makeWorkRelationshipsChooser();
