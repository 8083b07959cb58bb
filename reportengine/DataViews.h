#pragma once
// The data views that templates name. Each is defined here in code: its fields, how they are read
// and how a selection becomes a statement with bound values. Templates never carry SQL.
//
//   people   one row per person of MBTI with the person's group from CompanyG, and the computed
//            TypeCode, Temperament, FunctionPair, Dominant and DominantCode
//   groups   one row per group of CompanyG, with the number of its people
//   couple   the pair of the couples database (table YouPartner), with YouType and PartnerType
//   board    the board's export (the dBASE file Groups.dbf of the data source "WorkshopGroups")

#include "reportengine/ReportError.h"
#include "reportengine/Selection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace reportengine {

struct RecordSet {
    QStringList fields;
    std::vector<QStringList> rows;

    int indexOf(const QString& field) const;  // without regard to case; -1 when absent
    QString value(std::size_t row, const QString& field) const;

private:
    mutable QHash<QString, int> m_index;
};

struct ViewRequest {
    QString view;            // people, groups, couple, board
    QString dataSource;      // the DataSource property
    QString selectionText;   // for messages
    Selection selection;
    QStringList sort;        // field names of the view; "-Field" sorts descending
    QStringList fields;      // the fields the report uses; empty: all. Others read as empty.
};

// Names of the views a template may use.
QStringList viewNames();
// Fields of a view (for the query dialog and for checking templates).
QStringList viewFields(const QString& view);
// Fields of a view that a selection may name.
QStringList selectableFields(const QString& view);

// Kind of value a selectable field takes.
ValueKind fieldKind(const QString& view, const QString& field);

// Checks a parsed selection against the view's fields, without reading data.
ReportError checkSelection(const QString& view, const Selection& selection, const QString& text);

ReportError readView(const ViewRequest& request, RecordSet* out);

// The type order ENFJ ... ISTP (index 0 to 15).
const QStringList& typeOrder();
// "Extraverted Feeling" / "Fe" for a four-letter type; empty for anything else.
QString dominantFunction(const QString& type);
QString dominantCode(const QString& type);

}  // namespace reportengine
