#include "reportengine/Dbf.h"

#include "reportengine/DataViews.h"

#include <QFile>
#include <QFileInfo>
#include <shapefil.h>

namespace reportengine {

namespace {
// Windows-1252 0x80..0x9F; 0 where the code is unused.
const char16_t kHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
}  // namespace

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] != 0 && kHigh[i] == u) {
                b = static_cast<char>(0x80 + i);
                break;
            }
        out.append(b);
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            out.append(kHigh[b - 0x80] ? QChar(kHigh[b - 0x80]) : QChar(0xFFFD));
        else
            out.append(QChar(b));
    }
    return out;
}

bool writeDbf(const QString& path, const QList<DbfColumn>& columns, const RecordSet& records, QString* error)
{
    // shapelib refuses to create over an existing file of another layout; the export replaces it.
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    DBFHandle h = DBFCreateEx(native.constData(), "LDID/87");
    if (!h) {
        *error = QStringLiteral("the file could not be created");
        return false;
    }
    QList<int> source;
    for (const DbfColumn& c : columns) {
        const QByteArray name = toWindows1252(c.name.left(10));
        const DBFFieldType t = c.type == 'N' ? FTInteger : FTString;
        if (DBFAddField(h, name.constData(), t, c.width, 0) < 0) {
            DBFClose(h);
            *error = QStringLiteral("the field %1 could not be added").arg(c.name);
            return false;
        }
        source << records.indexOf(c.field);
    }
    int r = 0;
    for (const QStringList& row : records.rows) {
        for (int i = 0; i < columns.size(); ++i) {
            const QString v = source[i] >= 0 ? row.value(source[i]) : QString();
            bool ok = true;
            if (columns[i].type == 'N') {
                if (v.trimmed().isEmpty())
                    ok = DBFWriteNULLAttribute(h, r, i);
                else
                    ok = DBFWriteIntegerAttribute(h, r, i, v.trimmed().toInt());
            } else {
                const QByteArray bytes = toWindows1252(v).left(columns[i].width);
                ok = DBFWriteStringAttribute(h, r, i, bytes.constData());
            }
            if (!ok) {
                DBFClose(h);
                *error = QStringLiteral("a value could not be written");
                return false;
            }
        }
        ++r;
    }
    DBFClose(h);
    return true;
}

bool readDbf(const QString& path, RecordSet* out, QString* error)
{
    out->fields.clear();
    out->rows.clear();
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("the file %1 was not found").arg(path);
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    DBFHandle h = DBFOpen(native.constData(), "rb");
    if (!h) {
        *error = QStringLiteral("the file %1 is not a dBASE file").arg(path);
        return false;
    }
    const int nf = DBFGetFieldCount(h);
    for (int i = 0; i < nf; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(h, i, name, nullptr, nullptr);
        out->fields << fromWindows1252(QByteArray(name));
    }
    const int nr = DBFGetRecordCount(h);
    for (int r = 0; r < nr; ++r) {
        if (DBFIsRecordDeleted(h, r))
            continue;
        QStringList row;
        for (int i = 0; i < nf; ++i)
            row << (DBFIsAttributeNULL(h, r, i) ? QString()
                                                 : fromWindows1252(QByteArray(DBFReadStringAttribute(h, r, i))).trimmed());
        out->rows.push_back(row);
    }
    DBFClose(h);
    return true;
}

}  // namespace reportengine
