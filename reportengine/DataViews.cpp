#include "reportengine/DataViews.h"

#include "platform/db/DataSource.h"
#include "platform/files/Folders.h"
#include "reportengine/Dbf.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>
#include <algorithm>
#include <cstring>

namespace reportengine {

namespace {

constexpr std::size_t kBlockRows = 256;
// Rows up to this many bytes stay in memory; only a longer report spills blocks to its file.
constexpr std::size_t kMemoryBound = std::size_t(4) << 20;
constexpr quint32 kNullBit = 0x80000000u;
constexpr quint32 kOffsetMask = 0x7fffffffu;

// A block of rows: their values' bytes one after another, where each value ends (its top bit set
// for NULL) and where each row's values end.
struct Block {
    QByteArray bytes;
    std::vector<quint32> valueEnds;
    std::vector<quint32> rowEnds;

    std::size_t memory() const { return std::size_t(bytes.size()) + (valueEnds.size() + rowEnds.size()) * sizeof(quint32); }

    void add(const Utf8Value* values, int count)
    {
        if (rowEnds.empty()) {
            // A block of a roster takes some 20 KB: room for it at once, not by doubling.
            bytes.reserve(16 << 10);
            valueEnds.reserve(std::size_t(count) * kBlockRows);
            rowEnds.reserve(kBlockRows);
        }
        for (int i = 0; i < count; ++i) {
            if (values[i].data)
                bytes.append(values[i].data, values[i].size);
            valueEnds.push_back(quint32(bytes.size()) | (values[i].data ? 0 : kNullBit));
        }
        rowEnds.push_back(quint32(valueEnds.size()));
    }

    QString value(std::size_t row, int column) const
    {
        const quint32 first = row == 0 ? 0 : rowEnds[row - 1];
        const quint32 k = first + quint32(column);
        if (k >= rowEnds[row])
            return {};
        const quint32 end = valueEnds[k];
        if (end & kNullBit)
            return {};
        const quint32 begin = k == 0 ? 0 : (valueEnds[k - 1] & kOffsetMask);
        if (end == begin)
            return QString(QLatin1String(""));  // empty, not NULL
        return QString::fromUtf8(bytes.constData() + begin, qsizetype(end - begin));
    }

    QStringList row(std::size_t r) const
    {
        QStringList out;
        const int n = int(rowEnds[r] - (r == 0 ? 0 : rowEnds[r - 1]));
        out.reserve(n);
        for (int c = 0; c < n; ++c)
            out << value(r, c);
        return out;
    }

    QByteArray pack() const
    {
        QByteArray out;
        const quint32 sizes[3] = {quint32(bytes.size()), quint32(valueEnds.size()), quint32(rowEnds.size())};
        out.append(reinterpret_cast<const char*>(sizes), sizeof sizes);
        out.append(bytes);
        out.append(reinterpret_cast<const char*>(valueEnds.data()), qsizetype(valueEnds.size() * sizeof(quint32)));
        out.append(reinterpret_cast<const char*>(rowEnds.data()), qsizetype(rowEnds.size() * sizeof(quint32)));
        return out;
    }

    static Block unpack(const QByteArray& packed)
    {
        Block b;
        quint32 sizes[3] = {};
        if (packed.size() < qsizetype(sizeof sizes))
            return b;
        std::memcpy(sizes, packed.constData(), sizeof sizes);
        const qsizetype need = qsizetype(sizeof sizes) + qsizetype(sizes[0]) + qsizetype(sizes[1] + sizes[2]) * 4;
        if (packed.size() != need)
            return b;
        const char* p = packed.constData() + sizeof sizes;
        b.bytes = QByteArray(p, sizes[0]);
        p += sizes[0];
        b.valueEnds.resize(sizes[1]);
        std::memcpy(b.valueEnds.data(), p, sizes[1] * sizeof(quint32));
        p += sizes[1] * sizeof(quint32);
        b.rowEnds.resize(sizes[2]);
        std::memcpy(b.rowEnds.data(), p, sizes[2] * sizeof(quint32));
        return b;
    }
};

}  // namespace

struct RowStore::Impl {
    struct Stored {
        qint64 offset = 0;
        qint64 bytes = 0;
        std::shared_ptr<const Block> inMemory;  // kept here, under the bound or when the file failed
    };
    std::size_t count = 0;
    Block tail;  // rows after the last full block
    std::vector<Stored> blocks;
    std::size_t inMemoryBytes = 0;
    std::unique_ptr<QTemporaryFile> file;
    bool fileFailed = false;
    // The last blocks read back from the file: a reader that looks a little ahead (a group's size)
    // and comes back does not read them again.
    mutable std::size_t cachedAt[2] = {std::size_t(-1), std::size_t(-1)};
    mutable std::shared_ptr<const Block> cached[2];
    mutable int cachedNext = 0;

    void storeTail()
    {
        Stored s;
        auto full = std::make_shared<Block>(std::move(tail));
        tail = Block();
        if (inMemoryBytes + full->memory() <= kMemoryBound) {
            full->bytes.squeeze();  // held for the run: no room to spare
            inMemoryBytes += full->memory();
            s.inMemory = std::move(full);
            blocks.push_back(std::move(s));
            return;
        }
        const QByteArray bytes = full->pack();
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
            s.inMemory = std::move(full);  // the rows are kept, only not on disk
        blocks.push_back(std::move(s));
    }

    const Block& block(std::size_t b) const
    {
        if (b == blocks.size())
            return tail;
        const Stored& s = blocks[b];
        if (s.inMemory)
            return *s.inMemory;
        for (int i = 0; i < 2; ++i)
            if (cachedAt[i] == b)
                return *cached[i];
        QByteArray bytes;
        if (s.bytes > 0 && file && file->seek(s.offset))
            bytes = file->read(s.bytes);
        const int slot = cachedNext;
        cachedNext = 1 - cachedNext;
        cached[slot] = std::make_shared<Block>(Block::unpack(bytes));
        cachedAt[slot] = b;
        return *cached[slot];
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
    std::vector<QByteArray> utf8;
    utf8.reserve(std::size_t(row.size()));
    std::vector<Utf8Value> values;
    values.reserve(std::size_t(row.size()));
    for (const QString& v : row) {
        utf8.push_back(v.toUtf8());
        values.push_back(v.isNull() ? Utf8Value{} : Utf8Value{utf8.back().constData(), int(utf8.back().size())});
    }
    push_back(values.data(), int(values.size()));
}

void RowStore::push_back(const Utf8Value* values, int count)
{
    if (!d)
        d = std::make_unique<Impl>();
    d->tail.add(values, count);
    ++d->count;
    if (d->tail.rowEnds.size() == kBlockRows)
        d->storeTail();
}

QStringList RowStore::at(std::size_t row) const
{
    if (row >= size())
        return {};
    return d->block(row / kBlockRows).row(row % kBlockRows);
}

QString RowStore::value(std::size_t row, int column) const
{
    if (row >= size() || column < 0)
        return {};
    return d->block(row / kBlockRows).value(row % kBlockRows, column);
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

// Fields whose statement is a text function of the person's own columns are worked out as each
// row is read, from those columns, exactly as the statement would (SQLite's UPPER and TRIM work on
// ASCII letters and the characters named only): the database then reads and sorts plain columns.
// Selections and sorting still use the statement.
enum class Derived { None, Name, FullName, Upper, TypeCode, Temperament, FunctionPair, Dominant, DominantCode };

// The person's columns the derived fields are made from.
enum Input { InFirst, InLast, InGender, InEI, InSN, InTF, InJP, InputCount };
const char* const kInputSql[InputCount] = {"MBTI.FIRST_NAME", "MBTI.LAST_NAME", "MBTI.GENDER", "MBTI.EI",
                                           "MBTI.SN",         "MBTI.TF",        "MBTI.JP"};

struct FieldDef {
    const char* name;
    const char* sql;  // nullptr: computed after reading
    ValueKind kind;
    Derived derived = Derived::None;
    Input input = InputCount;  // Derived::Upper: the column
};

// A group's form kind as the record window names it: "M" Form M, "G" Form G, any other letter PCI.
#define FORM_NAME "CASE CompanyG.Form WHEN 'M' THEN 'Form M' WHEN 'G' THEN 'Form G' ELSE 'PCI' END"
#define TYPE_OK "UPPER(MBTI.EI) IN ('E','I') AND UPPER(MBTI.SN) IN ('S','N') AND UPPER(MBTI.TF) IN ('T','F') AND UPPER(MBTI.JP) IN ('J','P')"

const std::vector<FieldDef>& peopleFields()
{
    static const std::vector<FieldDef> f = {
        {"PartID", "MBTI.PartID", ValueKind::Number},
        {"GroupID", "MBTI.GroupID", ValueKind::Number},
        {"FIRST_NAME", "MBTI.FIRST_NAME", ValueKind::Text},
        {"LAST_NAME", "MBTI.LAST_NAME", ValueKind::Text},
        {"Name", "TRIM(COALESCE(MBTI.LAST_NAME,'') || ', ' || COALESCE(MBTI.FIRST_NAME,''), ', ')", ValueKind::Text, Derived::Name},
        {"FullName", "TRIM(COALESCE(MBTI.FIRST_NAME,'') || ' ' || COALESCE(MBTI.LAST_NAME,''))", ValueKind::Text, Derived::FullName},
        {"GENDER", "UPPER(MBTI.GENDER)", ValueKind::Text, Derived::Upper, InGender},
        {"BIRTH_DATE", "MBTI.BIRTH_DATE", ValueKind::Text},
        {"TAKE_DATE", "MBTI.TAKE_DATE", ValueKind::Text},
        {"POSITION", "MBTI.POSITION", ValueKind::Text},
        {"EDUCATION", "MBTI.EDUCATION", ValueKind::Text},
        {"EI", "UPPER(MBTI.EI)", ValueKind::Text, Derived::Upper, InEI},
        {"EISCORE", "MBTI.EISCORE", ValueKind::Number},
        {"SN", "UPPER(MBTI.SN)", ValueKind::Text, Derived::Upper, InSN},
        {"SNSCORE", "MBTI.SNSCORE", ValueKind::Number},
        {"TF", "UPPER(MBTI.TF)", ValueKind::Text, Derived::Upper, InTF},
        {"TFSCORE", "MBTI.TFSCORE", ValueKind::Number},
        {"JP", "UPPER(MBTI.JP)", ValueKind::Text, Derived::Upper, InJP},
        {"JPSCORE", "MBTI.JPSCORE", ValueKind::Number},
        {"Form", "MBTI.Form", ValueKind::Text},
        {"PrintIndividual", "MBTI.PrintIndividual", ValueKind::Flag},
        {"Field6", "MBTI.Field6", ValueKind::Text},
        {"Company", "CompanyG.Company", ValueKind::Text},
        {"Group", "CompanyG.\"Group\"", ValueKind::Text},
        {"CompanyGroup", "CompanyG.CompanyGroup", ValueKind::Text},
        {"PrintGroup", "CompanyG.PrintGroup", ValueKind::Flag},
        {"GroupForm", "CompanyG.Form", ValueKind::Text},
        // The form kind whose rules the group's scores follow, as the record window names it.
        {"GroupFormName", FORM_NAME, ValueKind::Text},
        {"TypeCode", "CASE WHEN " TYPE_OK " THEN UPPER(MBTI.EI || MBTI.SN || MBTI.TF || MBTI.JP) ELSE '' END", ValueKind::Text, Derived::TypeCode},
        {"Temperament",
         "CASE WHEN UPPER(MBTI.SN) = 'N' AND UPPER(MBTI.TF) IN ('T','F') THEN 'N' || UPPER(MBTI.TF) "
         "WHEN UPPER(MBTI.SN) = 'S' AND UPPER(MBTI.JP) IN ('J','P') THEN 'S' || UPPER(MBTI.JP) ELSE '' END",
         ValueKind::Text, Derived::Temperament},
        {"FunctionPair",
         "CASE WHEN UPPER(MBTI.SN) IN ('S','N') AND UPPER(MBTI.TF) IN ('T','F') THEN UPPER(MBTI.SN || MBTI.TF) ELSE '' END",
         ValueKind::Text, Derived::FunctionPair},
        {"Dominant", nullptr, ValueKind::Text, Derived::Dominant},
        {"DominantCode", nullptr, ValueKind::Text, Derived::DominantCode},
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
        {"FormName", FORM_NAME, ValueKind::Text},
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

// The one saved query the views read through; the connection is given no other.
const QStringList& savedQueriesRead()
{
    static const QStringList names = {QStringLiteral("CompanyG")};
    return names;
}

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

// Works out the derived fields of one row from the person's columns as read.
class Deriver {
public:
    void setInput(int input, const char* data, int size) { m_in[input] = Utf8Value{data, size}; }

    // The field's value; it stays valid until the next row.
    Utf8Value value(const FieldDef& f, int slot)
    {
        std::string& out = m_out[std::size_t(slot)];
        out.clear();
        switch (f.derived) {
        case Derived::None: return {};
        case Derived::Upper: {
            const Utf8Value v = m_in[f.input];
            if (!v.data)
                return {};
            out.assign(v.data, std::size_t(v.size));
            for (char& c : out)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            break;
        }
        case Derived::Name:
            append(out, m_in[InLast]);
            out += ", ";
            append(out, m_in[InFirst]);
            trim(out, ", ");
            break;
        case Derived::FullName:
            append(out, m_in[InFirst]);
            out += ' ';
            append(out, m_in[InLast]);
            trim(out, " ");
            break;
        case Derived::TypeCode:
            if (typeIndex() >= 0)
                out = {letter(InEI), letter(InSN), letter(InTF), letter(InJP)};
            break;
        case Derived::Temperament: {
            const char sn = letter(InSN), tf = letter(InTF), jp = letter(InJP);
            if (sn == 'N' && (tf == 'T' || tf == 'F'))
                out = {'N', tf};
            else if (sn == 'S' && (jp == 'J' || jp == 'P'))
                out = {'S', jp};
            break;
        }
        case Derived::FunctionPair: {
            const char sn = letter(InSN), tf = letter(InTF);
            if ((sn == 'S' || sn == 'N') && (tf == 'T' || tf == 'F'))
                out = {sn, tf};
            break;
        }
        case Derived::Dominant:
        case Derived::DominantCode: {
            // Left empty (NULL) for a type that is not complete.
            const int t = typeIndex();
            if (t < 0)
                return {};
            const QByteArray& text = dominants(f.derived == Derived::Dominant)[std::size_t(t)];
            return Utf8Value{text.constData(), int(text.size())};
        }
        }
        return Utf8Value{out.data(), int(out.size())};
    }

    // Index of the row's type in typeOrder(); -1 when its four letters are not all recorded.
    int typeIndex() const
    {
        const char ei = letter(InEI), sn = letter(InSN), tf = letter(InTF), jp = letter(InJP);
        if ((ei != 'E' && ei != 'I') || (sn != 'S' && sn != 'N') || (tf != 'T' && tf != 'F') || (jp != 'J' && jp != 'P'))
            return -1;
        return (ei == 'I') * 8 + (sn == 'S') * 4 + (tf == 'T') * 2 + (jp == 'P');
    }

private:
    static void append(std::string& out, const Utf8Value& v)
    {
        if (v.data)
            out.append(v.data, std::size_t(v.size));
    }
    static void trim(std::string& s, const char* chars)
    {
        const std::size_t first = s.find_first_not_of(chars);
        if (first == std::string::npos) {
            s.clear();
            return;
        }
        s.erase(s.find_last_not_of(chars) + 1);
        s.erase(0, first);
    }
    // The column's one letter, upper case; 0 when it holds anything else.
    char letter(int input) const
    {
        const Utf8Value v = m_in[input];
        if (!v.data || v.size != 1)
            return 0;
        const char c = v.data[0];
        return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    static const std::vector<QByteArray>& dominants(bool names)
    {
        static const auto make = [](bool n) {
            std::vector<QByteArray> out;
            for (const QString& t : typeOrder())
                out.push_back((n ? dominantFunction(t) : dominantCode(t)).toUtf8());
            return out;
        };
        static const std::vector<QByteArray> byName = make(true), byCode = make(false);
        return names ? byName : byCode;
    }

    Utf8Value m_in[InputCount];
    std::vector<std::string> m_out = std::vector<std::string>(64);
};

// What a computed field sorts by: the leading function is worked out from the type after reading,
// so the statement sorts by the same value, spelled out type by type. Empty: not sortable.
QString computedSortKey(const ViewDef& view, const QString& field)
{
    const bool name = field == QLatin1String("Dominant");
    if (!name && field != QLatin1String("DominantCode"))
        return {};
    const FieldDef* type = findField(view, QStringLiteral("TypeCode"));
    if (!type || !type->sql)
        return {};
    // Type codes and function names are our own constants, never input.
    QString key = QStringLiteral("CASE ") + QLatin1String(type->sql);
    for (const QString& t : typeOrder())
        key += QStringLiteral(" WHEN '%1' THEN '%2'").arg(t, name ? dominantFunction(t) : dominantCode(t));
    return key + QStringLiteral(" ELSE '' END");
}

// A column's value as the report prints it: text as stored; a number as Qt's SQL module would give
// it (whole numbers as they are, others in the shortest form that reads back the same).
Utf8Value readValue(sqlite3_stmt* statement, int column, QByteArray* scratch)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_FLOAT:
        *scratch = QString::number(sqlite3_column_double(statement, column), 'g', QLocale::FloatingPointShortest).toUtf8();
        return Utf8Value{scratch->constData(), int(scratch->size())};
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return Utf8Value{text ? text : "", sqlite3_column_bytes(statement, column)};
    }
    }
}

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

// How a request is read: the statement's columns and where each field of the view comes from, the
// derived fields worked out after reading, the selection as a WHERE clause with its values bound,
// and the order.
struct QueryPlan {
    QStringList fields;                    // every field of the view, in its order
    QStringList columns;                   // what the statement selects
    std::vector<int> columnOf;             // per field: its column, or -1 for a derived or unused one
    std::vector<const FieldDef*> derived;  // the derived fields read, with their field positions
    std::vector<int> derivedAt;
    int inputColumn[InputCount] = {};      // the person's columns they are made from; -1 unread
    QString where;                         // " WHERE ...", or empty
    QVariantList binds;                    // the selection's values
    QStringList order;
    QStringList orderWithinType;           // without the terms every person of one type shares

    QString from(const ViewDef& v) const { return QStringLiteral(" FROM ") + QLatin1String(v.from) + where; }

    QString rowsStatement(const ViewDef& v) const
    {
        QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + from(v);
        if (!order.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        return sql;
    }
};

// The columns to read. Fields the report does not use are not read: a type table of many people
// needs four.
void planColumns(const ViewDef& v, const ViewRequest& request, QueryPlan* plan)
{
    const bool all = request.fields.isEmpty();
    const bool needType = all || request.fields.contains(QStringLiteral("Dominant"), Qt::CaseInsensitive)
        || request.fields.contains(QStringLiteral("DominantCode"), Qt::CaseInsensitive);
    bool inputUsed[InputCount] = {};
    bool typeRead = false;
    for (const FieldDef& f : *v.fields) {
        const QString name = QLatin1String(f.name);
        plan->fields << name;
        const bool used = all || request.fields.contains(name, Qt::CaseInsensitive)
            || (needType && name == QLatin1String("TypeCode"));
        typeRead = typeRead || (used && f.derived == Derived::TypeCode);
        if (f.derived != Derived::None) {
            plan->columnOf.push_back(-1);
            if (used || f.derived == Derived::Dominant || f.derived == Derived::DominantCode) {
                plan->derived.push_back(&f);
                plan->derivedAt.push_back(int(plan->fields.size()) - 1);
            }
            continue;
        }
        plan->columnOf.push_back(f.sql && used ? int(plan->columns.size()) : -1);
        if (f.sql && used)
            plan->columns << QString::fromLatin1(f.sql);
    }
    // The leading function comes from the type, and only when the type is read.
    for (std::size_t k = 0; k < plan->derived.size();) {
        const Derived d = plan->derived[k]->derived;
        if ((d == Derived::Dominant || d == Derived::DominantCode) && !typeRead) {
            plan->derived.erase(plan->derived.begin() + std::ptrdiff_t(k));
            plan->derivedAt.erase(plan->derivedAt.begin() + std::ptrdiff_t(k));
            continue;
        }
        switch (d) {
        case Derived::Name:
        case Derived::FullName: inputUsed[InFirst] = inputUsed[InLast] = true; break;
        case Derived::Upper: inputUsed[plan->derived[k]->input] = true; break;
        case Derived::FunctionPair: inputUsed[InSN] = inputUsed[InTF] = true; break;
        case Derived::Temperament: inputUsed[InSN] = inputUsed[InTF] = inputUsed[InJP] = true; break;
        default: inputUsed[InEI] = inputUsed[InSN] = inputUsed[InTF] = inputUsed[InJP] = true; break;
        }
        ++k;
    }
    for (int i = 0; i < InputCount; ++i) {
        plan->inputColumn[i] = inputUsed[i] ? int(plan->columns.size()) : -1;
        if (inputUsed[i])
            plan->columns << QString::fromLatin1(kInputSql[i]);
    }
    if (plan->columns.isEmpty())
        plan->columns << QStringLiteral("NULL");
}

// A field that is one column of a table, such as MBTI.GroupID: an index on it may serve a
// selection.
bool plainColumn(const FieldDef& f)
{
    static const QRegularExpression column(QStringLiteral("^\\w+\\.\\w+$"));
    return f.sql && column.match(QLatin1String(f.sql)).hasMatch();
}

// A field of the people view that is read from the person's group, not from the person.
bool groupField(const ViewDef& v, const FieldDef& f)
{
    return v.fields == &peopleFields() && f.sql && QLatin1String(f.sql).contains(QLatin1String("CompanyG."))
        && !QLatin1String(f.sql).contains(QLatin1String("MBTI."));
}

// One condition as SQL, its value bound.
QString conditionSql(const FieldDef& f, const Condition& c, QVariantList* binds)
{
    const QString col = QString::fromLatin1(f.sql);
    if (c.kind == ValueKind::Flag) {
        const bool wantOn = c.value.toBool() == (c.comparison == QLatin1String("="));
        return (wantOn ? QStringLiteral("COALESCE(%1, 0) <> 0") : QStringLiteral("COALESCE(%1, 0) = 0")).arg(col);
    }
    if (c.kind == ValueKind::Text) {
        // An empty field (NULL) is empty text, as in the board's file: it equals "" and differs
        // from every other text. The comparison comes from the grammar's fixed set; the value is
        // bound.
        *binds << QVariant(c.value.toString().isNull() ? QString(QLatin1String("")) : c.value.toString());
        return QStringLiteral("COALESCE(%1, '') COLLATE NOCASE %2 ?").arg(col, c.comparison);
    }
    // An empty number field equals no number: only "<>" holds for it.
    const QString sql = QStringLiteral("COALESCE(NULLIF(%1, '') %2 ?, %3)")
                            .arg(col, c.comparison, c.comparison == QLatin1String("<>") ? QStringLiteral("1") : QStringLiteral("0"));
    if (c.comparison != QLatin1String("=") || !plainColumn(f)) {
        *binds << c.value;
        return sql;
    }
    // The column compared as it is comes first, so that SQLite can look the value up in the
    // column's index (a group's people by MBTI_GroupID) instead of reading every row; it holds
    // wherever the condition after it holds.
    *binds << c.value << c.value;
    return QStringLiteral("%1 = ? AND ").arg(col) + sql;
}

// The selection as a WHERE clause; its fields were checked against the view. In the people view,
// the conditions on the person's group are asked of the groups first (MBTI.GroupID IN the groups
// that meet them): the people of one company or of the ticked groups are then read through the
// group index, not by walking every person in name order. Each person has exactly one group, so
// the two ways choose the same people.
void planWhere(const ViewDef& v, const Selection& selection, QueryPlan* plan)
{
    if (selection.isEmpty())
        return;
    QStringList terms;
    for (const auto& term : selection.anyOf) {
        QStringList parts, groupParts;
        QVariantList groupBinds;
        for (const Condition& c : term) {
            const FieldDef* f = findField(v, c.field);
            if (groupField(v, *f))
                groupParts << conditionSql(*f, c, &groupBinds);
            else
                parts << conditionSql(*f, c, &plan->binds);
        }
        if (!groupParts.isEmpty()) {
            parts << QStringLiteral("MBTI.GroupID IN (SELECT CompanyG.GroupID FROM CompanyG WHERE %1)")
                         .arg(groupParts.join(QStringLiteral(" AND ")));
            plan->binds << groupBinds;
        }
        terms << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    plan->where = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" OR "));
}

// The order: the request's sort fields (the view's own when it gives none), then the row's key.
ReportError planOrder(const ViewDef& v, const ViewRequest& request, QueryPlan* plan)
{
    const QStringList sort = request.sort.isEmpty() ? v.defaultSort : request.sort;
    for (QString s : sort) {
        const bool desc = s.startsWith(QLatin1Char('-'));
        if (desc)
            s.remove(0, 1);
        const FieldDef* f = findField(v, s);
        const QString computed = f && !f->sql ? computedSortKey(v, QLatin1String(f->name)) : QString();
        if (!f || (!f->sql && computed.isEmpty()))
            return ReportError::make(ErrorCode::TemplateInvalid,
                                     QStringLiteral("The report sorts by %1, which is not a field of the view %2.").arg(s, request.view));
        plan->order << (f->sql ? QString::fromLatin1(f->sql) : computed)
                           + (f->kind == ValueKind::Text ? QStringLiteral(" COLLATE NOCASE") : QString())
                           + (desc ? QStringLiteral(" DESC") : QString());
        if (f->derived != Derived::TypeCode && f->derived != Derived::Dominant && f->derived != Derived::DominantCode)
            plan->orderWithinType << plan->order.last();
    }
    if (request.view.compare(QLatin1String("people"), Qt::CaseInsensitive) == 0) {
        plan->order << QStringLiteral("MBTI.PartID");
        plan->orderWithinType << QStringLiteral("MBTI.PartID");
    } else if (request.view.compare(QLatin1String("groups"), Qt::CaseInsensitive) == 0) {
        plan->order << QStringLiteral("CompanyG.GroupID");
    }
    return {};
}

// A prepared statement with values bound, finalized when it goes. What failed (preparing, binding
// or a step) is kept in SQLite's words.
class Statement {
public:
    Statement(sqlite3* connection, const QString& sql, const QVariantList& binds) : m_connection(connection)
    {
        if (!connection) {
            m_error = QStringLiteral("the database driver gave no handle to read with");
            return;
        }
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(connection, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK) {
            fail();
            return;
        }
        for (int i = 0; i < binds.size(); ++i) {
            const QVariant& b = binds.at(i);
            int bound = SQLITE_OK;
            if (b.typeId() == QMetaType::QString) {
                const QByteArray value = b.toString().toUtf8();
                bound = sqlite3_bind_text(m_statement, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            } else {
                bound = sqlite3_bind_int64(m_statement, i + 1, b.toLongLong());
            }
            if (bound != SQLITE_OK) {
                fail();
                return;
            }
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    const QString& error() const { return m_error; }

    // Calls `row` for each row; false when preparing or a step failed (error() says why).
    template <typename Row>
    bool each(Row&& row)
    {
        if (!m_statement)
            return false;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(m_statement)) == SQLITE_ROW)
            row();
        if (step != SQLITE_DONE) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_connection));
            return false;
        }
        return true;
    }

private:
    void fail()
    {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_connection));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }

    sqlite3* m_connection = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
};

ReportError readFailed(const ViewRequest& request, const QString& why)
{
    return ReportError::make(ErrorCode::DataReadFailed,
                             QStringLiteral("The records could not be read from \"%1\": %2").arg(request.dataSource, why));
}

// Every row of `sql`, each handed to `row`; the failure when there was one.
template <typename Row>
ReportError eachRow(sqlite3* connection, const ViewRequest& request, const QString& sql, const QVariantList& binds, Row&& row)
{
    Statement statement(connection, sql, binds);
    if (!statement.each([&] { row(statement.get()); }))
        return readFailed(request, statement.error());
    return {};
}

QString columnText(sqlite3_stmt* statement, int column)
{
    QByteArray scratch;
    const Utf8Value v = readValue(statement, column, &scratch);
    return v.data ? QString::fromUtf8(v.data, v.size) : QString();
}

// The names of each type in the report's order: the rows' letters, gender and names only, sorted
// by what orders the people of one type, counted as they come.
ReportError countTypesWithNames(sqlite3* connection, const ViewDef& v, const ViewRequest& request, const QueryPlan& plan,
                                RowSummary* summary)
{
    Deriver deriver;
    const FieldDef* fullName = findField(v, QStringLiteral("FullName"));
    QStringList inputs;
    for (const char* in : kInputSql)
        inputs << QLatin1String(in);
    const QString sql = QStringLiteral("SELECT ") + inputs.join(QStringLiteral(", ")) + plan.from(v)
        + QStringLiteral(" ORDER BY ") + plan.orderWithinType.join(QStringLiteral(", "));
    return eachRow(connection, request, sql, plan.binds, [&](sqlite3_stmt* q) {
        ++summary->rows;
        for (int i = 0; i < InputCount; ++i)
            deriver.setInput(i, reinterpret_cast<const char*>(sqlite3_column_text(q, i)), sqlite3_column_bytes(q, i));
        const int t = deriver.typeIndex();
        if (t < 0)
            return;  // no complete type
        RowSummary::Type& type = summary->types[typeOrder()[t]];
        ++type.count;
        const auto* gender = reinterpret_cast<const char*>(sqlite3_column_text(q, InGender));
        const char g = gender ? gender[0] : 0;
        type.male += g == 'M' || g == 'm';
        type.female += g == 'F' || g == 'f';
        if (type.names.size() < kTypeTableNames) {
            const Utf8Value name = deriver.value(*fullName, 0);
            type.names << QString::fromUtf8(name.data, name.size);
        }
    });
}

// The counts by type, grouped by the database. Gender as the type table reads it: the first letter
// of the upper-cased field.
ReportError countTypes(sqlite3* connection, const ViewDef& v, const ViewRequest& request, const QueryPlan& plan,
                       RowSummary* summary)
{
    const QString type = QString::fromLatin1(findField(v, QStringLiteral("TypeCode"))->sql);
    const QString sql = QStringLiteral("SELECT %1, COUNT(*), COUNT(CASE WHEN SUBSTR(UPPER(MBTI.GENDER), 1, 1) = 'M' THEN 1 END), "
                                       "COUNT(CASE WHEN SUBSTR(UPPER(MBTI.GENDER), 1, 1) = 'F' THEN 1 END)%2 GROUP BY 1")
                            .arg(type, plan.from(v));
    return eachRow(connection, request, sql, plan.binds, [&](sqlite3_stmt* q) {
        const int count = sqlite3_column_int(q, 1);
        summary->rows += std::size_t(count);
        const QString code = columnText(q, 0);
        if (code.isEmpty())
            return;  // no complete type
        RowSummary::Type& t = summary->types[code];
        t.count = count;
        t.male = sqlite3_column_int(q, 2);
        t.female = sqlite3_column_int(q, 3);
    });
}

// The people view counted by type instead of read (RecordSet::summary), with the companies and
// groups when the report names whom the rows cover.
ReportError readSummary(sqlite3* connection, const ViewDef& v, const ViewRequest& request, const QueryPlan& plan,
                        RecordSet* out)
{
    auto summary = std::make_shared<RowSummary>();
    ReportError e = request.typeNames ? countTypesWithNames(connection, v, request, plan, summary.get())
                                      : countTypes(connection, v, request, plan, summary.get());
    const bool scope = request.fields.contains(QStringLiteral("Company"), Qt::CaseInsensitive)
        || request.fields.contains(QStringLiteral("Group"), Qt::CaseInsensitive);
    if (e.ok() && scope)
        e = eachRow(connection, request, QStringLiteral("SELECT DISTINCT CompanyG.Company, CompanyG.\"Group\"") + plan.from(v),
                    plan.binds, [&](sqlite3_stmt* q) { summary->companyGroups.append({columnText(q, 0), columnText(q, 1)}); });
    if (e.ok())
        out->summary = std::move(summary);
    return e;
}

ReportError readRows(sqlite3* connection, const ViewDef& v, const ViewRequest& request, const QueryPlan& plan, RecordSet* out)
{
    const int n = int(plan.fields.size());
    std::vector<Utf8Value> row(static_cast<std::size_t>(n));
    std::vector<QByteArray> numbers(static_cast<std::size_t>(n));
    Deriver deriver;
    return eachRow(connection, request, plan.rowsStatement(v), plan.binds, [&](sqlite3_stmt* statement) {
        for (int i = 0; i < n; ++i) {
            const int c = plan.columnOf[std::size_t(i)];
            row[std::size_t(i)] = c < 0 ? Utf8Value{} : readValue(statement, c, &numbers[std::size_t(i)]);
        }
        for (int i = 0; i < InputCount; ++i)
            if (plan.inputColumn[i] >= 0) {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, plan.inputColumn[i]));
                deriver.setInput(i, value, sqlite3_column_bytes(statement, plan.inputColumn[i]));
            }
        for (std::size_t k = 0; k < plan.derived.size(); ++k)
            row[std::size_t(plan.derivedAt[k])] = deriver.value(*plan.derived[k], int(k));
        out->rows.push_back(row.data(), n);
    });
}

sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(handle.data())
                                                                            : nullptr;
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

namespace {

// How a request of a view with fields is read; the failure when the request cannot be read.
ReportError planRead(const ViewDef& v, const ViewRequest& request, QueryPlan* plan)
{
    ReportError e = checkSelection(request.view, request.selection, request.selectionText);
    if (!e.ok())
        return e;
    planColumns(v, request, plan);
    planWhere(v, request.selection, plan);
    return planOrder(v, request, plan);
}

ReportError openFailed(const ViewRequest& request, const QString& error)
{
    return ReportError::make(ErrorCode::DataSourceFailed,
                             QStringLiteral("The data source \"%1\" could not be opened: %2").arg(request.dataSource, error));
}

}  // namespace

ReportError readView(const ViewRequest& request, RecordSet* out)
{
    out->fields.clear();
    out->rows.clear();
    out->summary.reset();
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
    QueryPlan plan;
    ReportError e = planRead(*v, request, &plan);
    if (!e.ok())
        return e;
    out->fields = plan.fields;

    QString error;
    QSqlDatabase database = db::openDataSource(request.dataSource, &error, savedQueriesRead());
    if (!database.isOpen()) {
        db::closeConnection(database);
        return openFailed(request, error);
    }
    sqlite3* connection = sqliteHandle(database);
    if (request.summaryOnly && v->fields == &peopleFields())
        e = readSummary(connection, *v, request, plan, out);
    else
        e = readRows(connection, *v, request, plan, out);
    db::closeConnection(database);
    return e;
}

ReportError explainRows(const ViewRequest& request, QStringList* steps)
{
    steps->clear();
    const ViewDef* v = findView(request.view);
    if (!v || !v->fields)
        return ReportError::make(ErrorCode::TemplateInvalid,
                                 QStringLiteral("The data view \"%1\" is not read by statements.").arg(request.view));
    QueryPlan plan;
    ReportError e = planRead(*v, request, &plan);
    if (!e.ok())
        return e;
    QString error;
    QSqlDatabase database = db::openDataSource(request.dataSource, &error, savedQueriesRead());
    if (!database.isOpen()) {
        db::closeConnection(database);
        return openFailed(request, error);
    }
    // Each row of the plan: id, parent, unused, detail.
    e = eachRow(sqliteHandle(database), request, QStringLiteral("EXPLAIN QUERY PLAN ") + plan.rowsStatement(*v),
                plan.binds, [&](sqlite3_stmt* q) { *steps << columnText(q, 3); });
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
