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
#include <iterator>
#include <memory>
#include <vector>

namespace reportengine {

// One value as UTF-8 bytes; a null `data` is NULL.
struct Utf8Value {
    const char* data = nullptr;
    int size = 0;
};

// The rows of a record set, kept compactly: values are held as UTF-8 in blocks of rows. The first
// blocks stay in memory; beyond a bound every full block goes to a temporary file (readable by its
// owner only, removed with the rows), so that a report of many people does not hold them all in
// memory. Rows from the file are read back one block at a time.
class RowStore {
public:
    RowStore();
    ~RowStore();
    RowStore(RowStore&&) noexcept;
    RowStore& operator=(RowStore&&) noexcept;
    RowStore(const RowStore& other);
    RowStore& operator=(const RowStore& other);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    void clear();
    void push_back(const QStringList& row);
    void push_back(const Utf8Value* values, int count);
    QStringList operator[](std::size_t row) const { return at(row); }
    QStringList at(std::size_t row) const;
    // One value; empty when the row or the column is not there.
    QString value(std::size_t row, int column) const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QStringList;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QStringList;
        const_iterator(const RowStore* s, std::size_t i) : m_s(s), m_i(i) {}
        QStringList operator*() const { return m_s->at(m_i); }
        const_iterator& operator++() { ++m_i; return *this; }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }
    private:
        const RowStore* m_s;
        std::size_t m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The names a square of the type table lists at most; the rest are counted, not listed.
constexpr int kTypeTableNames = 60;

// What a report that only counts people by type needs, instead of its rows: the counts by type
// (grouped by the database; when names are listed, counted as the few columns they need are read
// in order) and the first names of each type.
struct RowSummary {
    struct Type {
        int count = 0, male = 0, female = 0;
        QStringList names;  // the first kTypeTableNames in the report's order, when asked for
    };
    std::size_t rows = 0;        // every row the selection gives, with a complete type or not
    QHash<QString, Type> types;  // by complete type code
    // Each company and group the rows have, once (when the report names whom they cover).
    QList<QPair<QString, QString>> companyGroups;
};

struct RecordSet {
    QStringList fields;
    RowStore rows;
    // Set instead of rows when the request asked for the summary only.
    std::shared_ptr<const RowSummary> summary;

    int indexOf(const QString& field) const;  // without regard to case; -1 when absent
    QString value(std::size_t row, const QString& field) const;

private:
    mutable QHash<QString, int> m_index;
    mutable QStringList m_indexed;  // the fields m_index was made for
};

struct ViewRequest {
    QString view;            // people, groups, couple, board
    QString dataSource;      // the DataSource property
    QString selectionText;   // for messages
    Selection selection;
    QStringList sort;        // field names of the view; "-Field" sorts descending
    QStringList fields;      // the fields the report uses; empty: all. Others read as empty.
    // The people view only: count the rows by type instead of reading them (RecordSet::summary),
    // with the names of each type when `typeNames`, and the companies and groups when `fields`
    // names Company or Group.
    bool summaryOnly = false;
    bool typeNames = false;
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
// SQLite's plan for the rows readView reads for `request` (one line a step, as EXPLAIN QUERY PLAN
// gives them): which index serves the selection and the order.
ReportError explainRows(const ViewRequest& request, QStringList* steps);

// The type order ENFJ ... ISTP (index 0 to 15).
const QStringList& typeOrder();
// "Extraverted Feeling" / "Fe" for a four-letter type; empty for anything else.
QString dominantFunction(const QString& type);
QString dominantCode(const QString& type);

}  // namespace reportengine
