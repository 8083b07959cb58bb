#include "reportengine/DataViews.h"

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "reportengine/Dbf.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstring>

namespace reportengine {

namespace {

constexpr std::size_t kBlockRows = 256;

void putNumber(QByteArray& out, quint32 v)
{
    while (v >= 0x80) {
        out.append(char(v | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

quint32 takeNumber(const char*& p, const char* end)
{
    quint32 v = 0;
    for (int shift = 0; p < end && shift < 35; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        v |= quint32(b & 0x7f) << shift;
        if (!(b & 0x80))
            break;
    }
    return v;
}

// A value is its length times two, plus one unless it is NULL, then its UTF-16 code units.
QByteArray packRows(const std::vector<QStringList>& rows)
{
    QByteArray out;
    for (const QStringList& row : rows) {
        putNumber(out, quint32(row.size()));
        for (const QString& v : row) {
            putNumber(out, v.isNull() ? 0 : quint32(v.size()) * 2 + 1);
            out.append(reinterpret_cast<const char*>(v.utf16()), v.size() * 2);
        }
    }
    return out;
}

std::vector<QStringList> unpackRows(const QByteArray& bytes)
{
    std::vector<QStringList> rows;
    rows.reserve(kBlockRows);
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end) {
        const quint32 n = takeNumber(p, end);
        QStringList row;
        row.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            const quint32 tag = takeNumber(p, end);
            if (tag == 0) {
                row << QString();
                continue;
            }
            const qsizetype len = qMin<qsizetype>((tag - 1) / 2, (end - p) / 2);
            QString v(len, Qt::Uninitialized);
            std::memcpy(v.data(), p, std::size_t(len) * 2);
            p += len * 2;
            row << v;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

struct RowStore::Impl {
    struct Stored {
        qint64 offset = 0;
        qint64 bytes = 0;
        QByteArray inMemory;  // when the temporary file could not be written
    };
    std::size_t count = 0;
    std::vector<QStringList> tail;  // rows after the last full block
    std::vector<Stored> blocks;
    std::unique_ptr<QTemporaryFile> file;
    bool fileFailed = false;
    mutable std::size_t cachedBlock = std::size_t(-1);
    mutable std::vector<QStringList> cached;

    void storeTail()
    {
        Stored s;
        const QByteArray bytes = packRows(tail);
        if (!file && !fileFailed) {
            file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("qzrm-rows-XXXXXX")));
            fileFailed = !file->open();
        }
        if (!fileFailed && file->seek(file->size())) {
            s.offset = file->pos();
            s.bytes = bytes.size();
            fileFailed = file->write(bytes) != bytes.size();
        } else {
            fileFailed = true;
        }
        if (fileFailed)
            s.inMemory = bytes;  // the rows are kept, only not on disk
        blocks.push_back(std::move(s));
        tail.clear();
    }

    const std::vector<QStringList>& block(std::size_t b) const
    {
        if (b == blocks.size())
            return tail;
        if (b != cachedBlock) {
            const Stored& s = blocks[b];
            QByteArray bytes = s.inMemory;
            if (bytes.isEmpty() && s.bytes > 0 && file && file->seek(s.offset))
                bytes = file->read(s.bytes);
            cached = unpackRows(bytes);
            cachedBlock = b;
        }
        return cached;
    }
};

RowStore::RowStore() : d(std::make_unique<Impl>()) {}
RowStore::~RowStore() = default;
RowStore::RowStore(RowStore&&) noexcept = default;
RowStore& RowStore::operator=(RowStore&&) noexcept = default;
RowStore::RowStore(const RowStore& other) : d(std::make_unique<Impl>())
{
    for (std::size_t i = 0; i < other.size(); ++i)
        push_back(other.at(i));
}
RowStore& RowStore::operator=(const RowStore& other)
{
    if (this != &other) {
        RowStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::size_t RowStore::size() const { return d ? d->count : 0; }

void RowStore::clear() { d = std::make_unique<Impl>(); }

void RowStore::push_back(const QStringList& row)
{
    if (!d)
        d = std::make_unique<Impl>();
    d->tail.push_back(row);
    ++d->count;
    if (d->tail.size() == kBlockRows)
        d->storeTail();
}

QStringList RowStore::at(std::size_t row) const
{
    if (row >= size())
        return {};
    const auto& rows = d->block(row / kBlockRows);
    return rows[row % kBlockRows];
}

QString RowStore::value(std::size_t row, int column) const
{
    if (row >= size() || column < 0)
        return {};
    const auto& rows = d->block(row / kBlockRows);
    return rows[row % kBlockRows].value(column);
}

int RecordSet::indexOf(const QString& field) const
{
    if (m_indexed != fields) {
        m_indexed = fields;
        m_index.clear();
        for (int i = 0; i < fields.size(); ++i)
            m_index.insert(fields[i].toLower(), i);
    }
    return m_index.value(field.toLower(), -1);
}

QString RecordSet::value(std::size_t row, const QString& field) const
{
    return rows.value(row, indexOf(field));
}

namespace {

struct FieldDef {
    const char* name;
    const char* sql;  // nullptr: computed after reading
    ValueKind kind;
};

#define TYPE_OK "UPPER(MBTI.EI) IN ('E','I') AND UPPER(MBTI.SN) IN ('S','N') AND UPPER(MBTI.TF) IN ('T','F') AND UPPER(MBTI.JP) IN ('J','P')"

const std::vector<FieldDef>& peopleFields()
{
    static const std::vector<FieldDef> f = {
        {"PartID", "MBTI.PartID", ValueKind::Number},
        {"GroupID", "MBTI.GroupID", ValueKind::Number},
        {"FIRST_NAME", "MBTI.FIRST_NAME", ValueKind::Text},
        {"LAST_NAME", "MBTI.LAST_NAME", ValueKind::Text},
        {"Name", "TRIM(COALESCE(MBTI.LAST_NAME,'') || ', ' || COALESCE(MBTI.FIRST_NAME,''), ', ')", ValueKind::Text},
        {"FullName", "TRIM(COALESCE(MBTI.FIRST_NAME,'') || ' ' || COALESCE(MBTI.LAST_NAME,''))", ValueKind::Text},
        {"GENDER", "UPPER(MBTI.GENDER)", ValueKind::Text},
        {"BIRTH_DATE", "MBTI.BIRTH_DATE", ValueKind::Text},
        {"TAKE_DATE", "MBTI.TAKE_DATE", ValueKind::Text},
        {"POSITION", "MBTI.POSITION", ValueKind::Text},
        {"EDUCATION", "MBTI.EDUCATION", ValueKind::Text},
        {"EI", "UPPER(MBTI.EI)", ValueKind::Text},
        {"EISCORE", "MBTI.EISCORE", ValueKind::Number},
        {"SN", "UPPER(MBTI.SN)", ValueKind::Text},
        {"SNSCORE", "MBTI.SNSCORE", ValueKind::Number},
        {"TF", "UPPER(MBTI.TF)", ValueKind::Text},
        {"TFSCORE", "MBTI.TFSCORE", ValueKind::Number},
        {"JP", "UPPER(MBTI.JP)", ValueKind::Text},
        {"JPSCORE", "MBTI.JPSCORE", ValueKind::Number},
        {"Form", "MBTI.Form", ValueKind::Text},
        {"PrintIndividual", "MBTI.PrintIndividual", ValueKind::Flag},
        {"Field6", "MBTI.Field6", ValueKind::Text},
        {"Company", "CompanyG.Company", ValueKind::Text},
        {"Group", "CompanyG.\"Group\"", ValueKind::Text},
        {"CompanyGroup", "CompanyG.CompanyGroup", ValueKind::Text},
        {"PrintGroup", "CompanyG.PrintGroup", ValueKind::Flag},
        {"GroupForm", "CompanyG.Form", ValueKind::Text},
        {"TypeCode", "CASE WHEN " TYPE_OK " THEN UPPER(MBTI.EI || MBTI.SN || MBTI.TF || MBTI.JP) ELSE '' END", ValueKind::Text},
        {"Temperament",
         "CASE WHEN UPPER(MBTI.SN) = 'N' AND UPPER(MBTI.TF) IN ('T','F') THEN 'N' || UPPER(MBTI.TF) "
         "WHEN UPPER(MBTI.SN) = 'S' AND UPPER(MBTI.JP) IN ('J','P') THEN 'S' || UPPER(MBTI.JP) ELSE '' END",
         ValueKind::Text},
        {"FunctionPair",
         "CASE WHEN UPPER(MBTI.SN) IN ('S','N') AND UPPER(MBTI.TF) IN ('T','F') THEN UPPER(MBTI.SN || MBTI.TF) ELSE '' END",
         ValueKind::Text},
        {"Dominant", nullptr, ValueKind::Text},
        {"DominantCode", nullptr, ValueKind::Text},
    };
    return f;
}

const std::vector<FieldDef>& groupFields()
{
    static const std::vector<FieldDef> f = {
        {"GroupID", "CompanyG.GroupID", ValueKind::Number},
        {"Company", "CompanyG.Company", ValueKind::Text},
        {"Group", "CompanyG.\"Group\"", ValueKind::Text},
        {"CompanyGroup", "CompanyG.CompanyGroup", ValueKind::Text},
        {"Form", "CompanyG.Form", ValueKind::Text},
        {"FormName", "CASE CompanyG.Form WHEN 'M' THEN 'Form M' WHEN 'G' THEN 'Form G' ELSE 'PCI' END", ValueKind::Text},
        {"PrintGroup", "CompanyG.PrintGroup", ValueKind::Flag},
        {"People", "(SELECT COUNT(*) FROM MBTI WHERE MBTI.GroupID = CompanyG.GroupID)", ValueKind::Number},
    };
    return f;
}

const std::vector<FieldDef>& coupleFields()
{
    static const std::vector<FieldDef> f = {
        {"You", "You", ValueKind::Text},       {"Partner", "Partner", ValueKind::Text},
        {"YEI", "UPPER(YEI)", ValueKind::Text}, {"YSN", "UPPER(YSN)", ValueKind::Text},
        {"YTF", "UPPER(YTF)", ValueKind::Text}, {"YJP", "UPPER(YJP)", ValueKind::Text},
        {"PEI", "UPPER(PEI)", ValueKind::Text}, {"PSN", "UPPER(PSN)", ValueKind::Text},
        {"PTF", "UPPER(PTF)", ValueKind::Text}, {"PJP", "UPPER(PJP)", ValueKind::Text},
        {"YouType", "UPPER(COALESCE(YEI,'') || COALESCE(YSN,'') || COALESCE(YTF,'') || COALESCE(YJP,''))", ValueKind::Text},
        {"PartnerType", "UPPER(COALESCE(PEI,'') || COALESCE(PSN,'') || COALESCE(PTF,'') || COALESCE(PJP,''))", ValueKind::Text},
    };
    return f;
}

struct ViewDef {
    const char* name;
    const std::vector<FieldDef>* fields;
    const char* from;
    QStringList tables;      // table names a selection may put before a field
    QStringList defaultSort;
};

const std::vector<ViewDef>& views()
{
    static const std::vector<ViewDef> v = {
        {"people", &peopleFields(), "MBTI JOIN CompanyG ON CompanyG.GroupID = MBTI.GroupID",
         {QStringLiteral("MBTI"), QStringLiteral("CompanyG"), QStringLiteral("Groups")},
         {QStringLiteral("LAST_NAME"), QStringLiteral("FIRST_NAME")}},
        {"groups", &groupFields(), "CompanyG",
         {QStringLiteral("CompanyG"), QStringLiteral("Groups"), QStringLiteral("MBTI")},
         {QStringLiteral("Company"), QStringLiteral("Group")}},
        {"couple", &coupleFields(), "YouPartner", {QStringLiteral("YouPartner")}, {}},
        {"board", nullptr, nullptr, {QStringLiteral("Board"), QStringLiteral("Groups")}, {}},
    };
    return v;
}

const ViewDef* findView(const QString& name)
{
    for (const ViewDef& v : views())
        if (name.compare(QLatin1String(v.name), Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

const FieldDef* findField(const ViewDef& view, const QString& name)
{
    if (!view.fields)
        return nullptr;
    for (const FieldDef& f : *view.fields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QString kindWord(ValueKind k)
{
    switch (k) {
    case ValueKind::Number: return QStringLiteral("a whole number");
    case ValueKind::Text: return QStringLiteral("quoted text");
    case ValueKind::Flag: return QStringLiteral(".T. or .F.");
    }
    return {};
}

ReportError selectionError(const QString& text, const QString& why)
{
    return ReportError::make(ErrorCode::SelectionInvalid,
                             QStringLiteral("The record selection \"%1\" cannot be used: %2.").arg(text, why));
}

// Board columns are whatever the export wrote; every value is text there.
ReportError checkBoardCondition(const QStringList& columns, const Condition& c, const QString& text)
{
    for (const QString& col : columns)
        if (col.compare(c.field, Qt::CaseInsensitive) == 0)
            return {};
    return selectionError(text, QStringLiteral("the field %1 is not one of this report's fields").arg(c.field));
}

bool compareValues(const QString& cell, const Condition& c)
{
    int cmp = 0;
    if (c.kind == ValueKind::Number) {
        // An empty field holds no number: it differs from every number and is neither less nor more.
        if (cell.trimmed().isEmpty())
            return c.comparison == QLatin1String("<>");
        const qlonglong a = cell.trimmed().toLongLong();
        const qlonglong b = c.value.toLongLong();
        cmp = a < b ? -1 : a > b ? 1 : 0;
    } else if (c.kind == ValueKind::Flag) {
        const QString t = cell.trimmed().toUpper();
        const bool on = t == QLatin1String("T") || t == QLatin1String("Y") || t == QLatin1String("1") || t == QLatin1String("-1");
        cmp = on == c.value.toBool() ? 0 : 1;
    } else {
        cmp = QString::compare(cell.trimmed(), c.value.toString(), Qt::CaseInsensitive);
    }
    const QString& op = c.comparison;
    if (op == QLatin1String("="))
        return cmp == 0;
    if (op == QLatin1String("<>"))
        return cmp != 0;
    if (op == QLatin1String("<"))
        return cmp < 0;
    if (op == QLatin1String("<="))
        return cmp <= 0;
    if (op == QLatin1String(">"))
        return cmp > 0;
    return cmp >= 0;
}

// The computed fields of the people view, filled in as each row is read.
struct Computed {
    int typeAt = -1, functionAt = -1, codeAt = -1;
    explicit Computed(const RecordSet& set)
        : typeAt(set.indexOf(QStringLiteral("TypeCode"))), functionAt(set.indexOf(QStringLiteral("Dominant"))),
          codeAt(set.indexOf(QStringLiteral("DominantCode")))
    {
    }
    void fill(QStringList& row) const
    {
        if (typeAt < 0)
            return;
        if (functionAt >= 0)
            row[functionAt] = dominantFunction(row[typeAt]);
        if (codeAt >= 0)
            row[codeAt] = dominantCode(row[typeAt]);
    }
};

QString boardFile()
{
    QString error;
    QSqlDatabase db = db::openDataSource(db::kWorkshopSource, &error);
    QString path;
    if (db.isOpen())
        path = db.databaseName();
    db::closeConnection(db);
    if (path.isEmpty())
        path = files::join(files::outputFolder(), QStringLiteral("Groups.dbf"));
    return path;
}

ReportError readBoard(const ViewRequest& request, RecordSet* out)
{
    const QString path = boardFile();
    QString error;
    if (!readDbf(path, out, &error))
        return ReportError::make(ErrorCode::DataSourceFailed,
                                 QStringLiteral("The data source \"%1\" could not be read: %2").arg(request.dataSource, error));
    for (const auto& term : request.selection.anyOf)
        for (const Condition& c : term) {
            ReportError e = checkBoardCondition(out->fields, c, request.selectionText);
            if (!e.ok())
                return e;
        }
    auto selected = [&](const QStringList& row) {
        if (request.selection.isEmpty())
            return true;
        for (const auto& term : request.selection.anyOf) {
            bool all = true;
            for (const Condition& c : term)
                if (!compareValues(row.value(out->indexOf(c.field)), c)) {
                    all = false;
                    break;
                }
            if (all)
                return true;
        }
        return false;
    };
    QList<QPair<int, bool>> keys;
    for (QString s : request.sort) {
        const bool desc = s.startsWith(QLatin1Char('-'));
        if (desc)
            s.remove(0, 1);
        const int i = out->indexOf(s);
        if (i >= 0)
            keys.append({i, desc});
    }
    // The rows kept are sorted by their keys alone; the rows themselves stay in the store.
    std::vector<std::pair<QStringList, std::size_t>> order;
    for (std::size_t r = 0; r < out->rows.size(); ++r) {
        const QStringList row = out->rows.at(r);
        if (!selected(row))
            continue;
        QStringList key;
        for (const auto& k : keys)
            key << row.value(k.first);
        order.emplace_back(std::move(key), r);
    }
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        for (int k = 0; k < keys.size(); ++k) {
            const int c = QString::compare(a.first[k], b.first[k], Qt::CaseInsensitive);
            if (c != 0)
                return keys[k].second ? c > 0 : c < 0;
        }
        return false;
    });
    RowStore sorted;
    for (const auto& o : order)
        sorted.push_back(out->rows.at(o.second));
    out->rows = std::move(sorted);
    return {};
}

}  // namespace

QStringList viewNames()
{
    QStringList names;
    for (const ViewDef& v : views())
        names << QLatin1String(v.name);
    return names;
}

QStringList viewFields(const QString& view)
{
    QStringList names;
    const ViewDef* v = findView(view);
    if (v && v->fields)
        for (const FieldDef& f : *v->fields)
            names << QLatin1String(f.name);
    return names;
}

QStringList selectableFields(const QString& view)
{
    QStringList names;
    const ViewDef* v = findView(view);
    if (v && v->fields)
        for (const FieldDef& f : *v->fields)
            if (f.sql)
                names << QLatin1String(f.name);
    return names;
}

ValueKind fieldKind(const QString& view, const QString& field)
{
    const ViewDef* v = findView(view);
    const FieldDef* f = v ? findField(*v, field) : nullptr;
    return f ? f->kind : ValueKind::Text;
}

ReportError checkSelection(const QString& view, const Selection& selection, const QString& text)
{
    const ViewDef* v = findView(view);
    if (!v)
        return selectionError(text, QStringLiteral("the report reads no data"));
    if (!v->fields)
        return {};  // the board's columns are known only once its file is read
    for (const auto& term : selection.anyOf)
        for (const Condition& c : term) {
            if (!c.table.isEmpty()
                && !v->tables.contains(c.table, Qt::CaseInsensitive))
                return selectionError(text, QStringLiteral("the table %1 is not one of this report's tables").arg(c.table));
            const FieldDef* f = findField(*v, c.field);
            if (!f || !f->sql)
                return selectionError(text, QStringLiteral("the field %1 is not one of this report's fields").arg(c.field));
            if (f->kind != c.kind)
                return selectionError(text, QStringLiteral("the field %1 takes %2").arg(c.field, kindWord(f->kind)));
        }
    return {};
}

ReportError readView(const ViewRequest& request, RecordSet* out)
{
    out->fields.clear();
    out->rows.clear();
    const ViewDef* v = findView(request.view);
    if (!v)
        return ReportError::make(ErrorCode::TemplateInvalid, QStringLiteral("The data view \"%1\" does not exist.").arg(request.view));
    if (!v->fields) {
        if (request.dataSource.compare(db::kWorkshopSource, Qt::CaseInsensitive) != 0)
            return ReportError::make(ErrorCode::DataSourceFailed,
                                     QStringLiteral("This report reads the board's export from the data source \"%1\", "
                                                    "but the data source \"%2\" was named.")
                                         .arg(db::kWorkshopSource, request.dataSource));
        return readBoard(request, out);
    }
    ReportError e = checkSelection(request.view, request.selection, request.selectionText);
    if (!e.ok())
        return e;

    QStringList columns;
    // Fields the report does not use are not read: a type table of many people needs four.
    const bool all = request.fields.isEmpty();
    const bool needType = all || request.fields.contains(QStringLiteral("Dominant"), Qt::CaseInsensitive)
        || request.fields.contains(QStringLiteral("DominantCode"), Qt::CaseInsensitive);
    for (const FieldDef& f : *v->fields) {
        const QString name = QLatin1String(f.name);
        out->fields << name;
        const bool used = all || request.fields.contains(name, Qt::CaseInsensitive)
            || (needType && name == QLatin1String("TypeCode"));
        columns << (f.sql && used ? QString::fromLatin1(f.sql) : QStringLiteral("NULL"));
    }
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + QLatin1String(v->from);

    QVariantList binds;
    if (!request.selection.isEmpty()) {
        QStringList terms;
        for (const auto& term : request.selection.anyOf) {
            QStringList parts;
            for (const Condition& c : term) {
                const FieldDef* f = findField(*v, c.field);
                const QString col = QString::fromLatin1(f->sql);
                if (c.kind == ValueKind::Flag) {
                    const bool wantOn = c.value.toBool() == (c.comparison == QLatin1String("="));
                    parts << (wantOn ? QStringLiteral("COALESCE(%1, 0) <> 0") : QStringLiteral("COALESCE(%1, 0) = 0")).arg(col);
                } else if (c.kind == ValueKind::Text) {
                    // An empty field (NULL) is empty text, as in the board's file: it equals "" and
                    // differs from every other text. The comparison comes from the grammar's fixed
                    // set; the value is bound.
                    parts << QStringLiteral("COALESCE(%1, '') COLLATE NOCASE %2 ?").arg(col, c.comparison);
                    binds << QVariant(c.value.toString().isNull() ? QString(QLatin1String("")) : c.value.toString());
                } else {
                    // An empty number field equals no number: only "<>" holds for it.
                    parts << QStringLiteral("COALESCE(NULLIF(%1, '') %2 ?, %3)")
                                 .arg(col, c.comparison, c.comparison == QLatin1String("<>") ? QStringLiteral("1") : QStringLiteral("0"));
                    binds << c.value;
                }
            }
            terms << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" OR "));
    }

    QStringList order;
    const QStringList sort = request.sort.isEmpty() ? v->defaultSort : request.sort;
    for (QString s : sort) {
        const bool desc = s.startsWith(QLatin1Char('-'));
        if (desc)
            s.remove(0, 1);
        const FieldDef* f = findField(*v, s);
        if (!f || !f->sql)
            return ReportError::make(ErrorCode::TemplateInvalid,
                                     QStringLiteral("The report sorts by %1, which is not a field of the view %2.").arg(s, request.view));
        order << QString::fromLatin1(f->sql) + (f->kind == ValueKind::Text ? QStringLiteral(" COLLATE NOCASE") : QString())
                     + (desc ? QStringLiteral(" DESC") : QString());
    }
    if (request.view.compare(QLatin1String("people"), Qt::CaseInsensitive) == 0)
        order << QStringLiteral("MBTI.PartID");
    else if (request.view.compare(QLatin1String("groups"), Qt::CaseInsensitive) == 0)
        order << QStringLiteral("CompanyG.GroupID");
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    QString error;
    QSqlDatabase database = db::openDataSource(request.dataSource, &error);
    if (!database.isOpen()) {
        db::closeConnection(database);
        return ReportError::make(ErrorCode::DataSourceFailed,
                                 QStringLiteral("The data source \"%1\" could not be opened: %2").arg(request.dataSource, error));
    }
    {
        QSqlQuery q(database);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            e = ReportError::make(ErrorCode::DataReadFailed,
                                  QStringLiteral("The records could not be read from \"%1\": %2")
                                      .arg(request.dataSource, q.lastError().text()));
        } else {
            for (const QVariant& b : binds)
                q.addBindValue(b);
            if (!q.exec()) {
                e = ReportError::make(ErrorCode::DataReadFailed,
                                      QStringLiteral("The records could not be read from \"%1\": %2")
                                          .arg(request.dataSource, q.lastError().text()));
            } else {
                const int n = out->fields.size();
                const Computed computed(*out);
                while (q.next()) {
                    QStringList row;
                    row.reserve(n);
                    for (int i = 0; i < n; ++i)
                        row << q.value(i).toString();
                    computed.fill(row);
                    out->rows.push_back(row);
                }
            }
        }
    }
    db::closeConnection(database);
    return e;
}

const QStringList& typeOrder()
{
    static const QStringList order = {
        QStringLiteral("ENFJ"), QStringLiteral("ENFP"), QStringLiteral("ENTJ"), QStringLiteral("ENTP"),
        QStringLiteral("ESFJ"), QStringLiteral("ESFP"), QStringLiteral("ESTJ"), QStringLiteral("ESTP"),
        QStringLiteral("INFJ"), QStringLiteral("INFP"), QStringLiteral("INTJ"), QStringLiteral("INTP"),
        QStringLiteral("ISFJ"), QStringLiteral("ISFP"), QStringLiteral("ISTJ"), QStringLiteral("ISTP")};
    return order;
}

QString dominantCode(const QString& type)
{
    if (!typeOrder().contains(type))
        return {};
    const QChar ei = type[0], sn = type[1], tf = type[2], jp = type[3];
    // The outer world is met with the judging function in J types and the perceiving one in P
    // types; extraverts lead with that function, introverts with the other.
    const QChar outward = jp == QLatin1Char('J') ? tf : sn;
    const QChar inward = jp == QLatin1Char('J') ? sn : tf;
    if (ei == QLatin1Char('E'))
        return QString(outward) + QLatin1Char('e');
    return QString(inward) + QLatin1Char('i');
}

QString dominantFunction(const QString& type)
{
    const QString code = dominantCode(type);
    if (code.isEmpty())
        return {};
    static const QHash<QChar, QString> names = {{QLatin1Char('S'), QStringLiteral("Sensing")},
                                                {QLatin1Char('N'), QStringLiteral("Intuition")},
                                                {QLatin1Char('T'), QStringLiteral("Thinking")},
                                                {QLatin1Char('F'), QStringLiteral("Feeling")}};
    return (code[1] == QLatin1Char('e') ? QStringLiteral("Extraverted ") : QStringLiteral("Introverted "))
        + names.value(code[0]);
}

}  // namespace reportengine
