#pragma once
// dBASE files through shapelib. Text is stored in Windows-1252, as the programs that read these
// files expect.

#include <QByteArray>
#include <QList>
#include <QString>

namespace reportengine {

struct RecordSet;

struct DbfColumn {
    QString name;       // at most 10 characters
    QString field;      // field of the record set it is filled from
    char type = 'C';    // 'C' text, 'N' number
    int width = 20;
};

QByteArray toWindows1252(const QString& text);  // characters it cannot hold become "?"
QString fromWindows1252(const QByteArray& bytes);

bool writeDbf(const QString& path, const QList<DbfColumn>& columns, const RecordSet& records, QString* error);
bool readDbf(const QString& path, RecordSet* out, QString* error);

}  // namespace reportengine
