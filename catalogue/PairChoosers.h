#pragma once
// The pair choosers: frmCounselling ("Counseling Reports and Handouts") and frmWorkRelationships
// ("Workplace Relationships"). The person picks who the reports are for (left) and the other person
// (right) from everyone in the current data file, ticks reports and chart documents, and OK writes
// the pair into the couples database and hands the batch to the printing options dialog.

#include <memory>

class QWidget;

std::unique_ptr<QWidget> makeCounsellingChooser();        // frmCounselling
std::unique_ptr<QWidget> makeWorkRelationshipsChooser();  // frmWorkRelationships
