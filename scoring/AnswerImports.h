#pragma once
// Reading answer sheets from files, as pure functions: the publisher's answer files (".r04", one
// comma-separated record of 30 fields per person, Form M) and the lines of the optical scanner's
// output file (one sheet per line in fixed columns, three layouts). The record window adds and
// saves the people they describe.

#include "scoring/AnswerKeys.h"

#include <QList>
#include <QString>
#include <QStringList>

// The scanner layout code (gScanForm) and the answer file last chosen (gImportFile) are members
// of session::scoring().

namespace scoring {

// The scanner's output file: the settings ScanFolder (default: the per-user data folder) and
// ScanFileBase (default "scanner"), with ".out".
QString scannerFilePath();

// Answer files ----------------------------------------------------------------------------------

// The fields of one line: a field ends at a comma or at the line end; blanks in front of a field
// are passed over; a field that begins with a double quote runs to the next double quote, which
// is not part of it (so it may hold commas and leading blanks).
QStringList readAnswerFileFields(const QString& line);

struct AnswerFileRecord {
    int line = 0;        // of the file, from 1
    QString lastName;    // the run of name characters from character 1 of field 4
    QString firstName;   // the run behind the character that ended the last name, however long
    QString gender;      // character 26 of field 4, upper-cased
    QString takeDate;    // characters 7-8, 9-10 and 11-12 of field 5, joined by "/"
    QString answers;     // fields 8 and 9 with "1" as a and "2" as b; items 1 to 93
};

// One record's fields (at least 9 of them).
AnswerFileRecord parseAnswerRecord(const QStringList& fields);

struct AnswerFileRefusal {
    int line = 0;
    QString why;
};

struct ParsedAnswerFile {
    QList<AnswerFileRecord> records;
    QList<AnswerFileRefusal> refused;  // short records; blank lines are no records at all
};

// The whole file, one record to a line, each with 30 fields.
ParsedAnswerFile parseAnswerFile(const QString& text);

// The answers of a record as pass 1 of the answer store (items 1 to 93).
AnswerColumn answerColumnOf(const QString& answers);

// Scanner files ---------------------------------------------------------------------------------

// The sheet layouts: "GP" and "GR" are Form G, "M" Form M; None until one was chosen.
enum class ScanLayout { None, GP, GR, M };
QString scanLayoutCode(ScanLayout layout);
ScanLayout scanLayoutOfCode(const QString& code);

struct ScanSheet {
    QString firstName;  // trailing blanks removed, name case applied
    QString lastName;
    // The sheet's gender column, upper-cased: a sheet marked "m" is a man's, and Form G counts
    // T/F by the men's key for exactly "M".
    QString gender;
    QString answers;    // lower-cased, character n the answer to item n (126, or 93 for "M")
};

// One line of the scanner file in the given layout (not None). Names come from the name columns
// only, as long as the layout makes them: "GP" splits its name field at the rightmost blank and
// gives a field without a blank as both names; "GR" splits at the first blank, and a field without
// one, or with nothing behind it, is all last name.
ScanSheet parseScanLine(ScanLayout layout, const QString& line);

// A name's first character as it stands, the rest lower-cased.
QString nameCase(const QString& name);

// Pass 1 of the answer store from a sheet's answer text, items 1 to 126.
AnswerColumn scanAnswerColumn(const QString& answers);
// The record's kept answers Q97 to Q126: the sheet's answers upper-cased (empty past its end).
QStringList keptAnswers(const QString& answers);

// Form G layouts: item 17's column holds a digit code for the marks of item 17 and its second box
// (item 97): "1"/"3" a and nothing, "2" neither, "4"/"6" nothing and c, "5"/"7" a and c; any other
// character is item 17's own answer beside the sheet's answer 97.
void decodeItem17(AnswerColumn& answers);

}  // namespace scoring
