#pragma once
// Report templates: "<name>.RSW" files in the Reports folder, in a JSON format of our own.
//
//   {
//     "format": "qzrm-report 1",
//     "title": "Type Table",                 the report's own name
//     "view": "people",                      people | groups | couple | board; absent: static
//     "selection": "PrintIndividual = .T.",  the template's own selection (Include 0)
//     "sort": ["LAST_NAME", "FIRST_NAME"],   fields of the view; "-Field" sorts descending
//     "parameters": ["Title", "WhoAmI"],     parameters it prints; others are ignored
//     "variant": {"colour": true, "formM": false, "scope": "E"},
//     "page": {"orientation": "portrait"},
//     "pageHeader": [elements], "pageFooter": [elements], "body": [elements],
//     "export": [{"name": "LASTNAME", "field": "LAST_NAME", "type": "C", "width": 30}]
//   }
//
// Elements (objects; the key that names the kind comes first):
//   {"text": "...", "style": "title|subtitle|heading|body|small|caption", "align": "left|center|right"}
//   {"static": "lines: '# ' heading, '## ' subheading, '- ' bullet, blank line between paragraphs"}
//   {"memo": "file"}                the file named by MemoFileName, in the same markup
//   {"memo": "pattern", "pattern": "{TypeCode:lower}QK.txt"}   a file per record, beside MemoFileName
//   {"table": {"columns": [{"title": "Name", "value": "{Name}", "width": 3, "align": "left"}],
//              "groupBy": "TypeCode", "groupTitle": "{TypeCode}  ({#groupCount})"}}
//   {"typeTable": {"names": true, "percents": true, "gender": true}}   the 4x4 grid of the sixteen types
//   {"typeTable": {"blank": true}}  the grid with empty squares, to be filled in by hand
//   {"preferences": true}           counts and percents of the eight preferences
//   {"scoreBars": {"max": 60, "formMMax": 30}}   the record's four preference letters and scores as
//                                   bars; a full bar is "max" in a Form G group, "formMMax" in
//                                   a Form M or PCI group
// A table column may carry "mark": {"value": "{EISCORE}", "atLeast": "{$CutOff}"}: its cell is
// highlighted when the value is a number at or above the other (no highlight when either is not);
// and "omitWhenSame": true: the column is left out when it reads the same on every row (the group of
// a roster printed for one group, which the heading names); and "shortWhenSame": {"same": "{Company}",
// "value": "{Group}"}: the column shows the other value when "same" reads the same on every row (the
// group alone when the heading names the company). A table with "oneLine": true keeps each row on
// one line, cutting what does not fit.

//   {"fields": [["Label", "{Field}"], ...], "columns": 2}   labelled values, side by side in columns
//   {"labels": {"columns": 3, "rows": 10, "lines": ["{FullName}", "{TypeCode}"]}}
//   {"detail": [elements], "newPage": true}   the elements once per record
//   {"detail": [elements], "section": "{FullName}"}   each record a section of its own: it begins a
//                                   page, {#page} and {#pages} count its pages, and {#section} in the
//                                   page header and footer shows this text (every page names the person)
//                                   Details nest at most two deep; loadTemplate() refuses more.
//   {"rule": true}  {"space": 12}  {"pageBreak": true}
// Any element may carry "when": "{$WhoAmI}" (left out when that text comes out empty),
// "whenEmpty": "{TypeCode}" (left out unless it comes out empty) or
// "whenEquals": ["{GroupFormName}", "PCI"] (left out unless the first comes out as the second).
//
// In texts: {Field} or {Field:upper|lower} of the current record, {$Title} {$WhoAmI} {$CutOff} of
// the Parameters (always as plain text), and {#page} {#pages} {#section} {#date} {#count} {#form}
// {#scope} {#report} {#groupCount}. {#scope} names whom the rows printed cover: "Company - Group"
// when they are of one group, the company when of one company, else "All groups" (every row of
// the data file), "Chosen by query" (the query dialog chose them) or "Selected groups". {#report}
// is the report's own title.
//
// loadTemplate() reads only an ordinary file of at most 1 MB, and refuses a template with a part of
// the wrong kind or a placeholder its view, its parameters and the program do not fill in (see
// TemplateCheck.h).

#include "reportengine/Dbf.h"
#include "reportengine/ReportError.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

namespace reportengine {

struct RecordSet;

// {#page} and {#pages} become these marks when a document is composed, and page numbers when its
// pages are known. Values from records and parameters never carry them, so a name or a title that
// reads "{#page}" is printed as it stands.
constexpr char16_t kPageMark = 0xE000;
constexpr char16_t kPagesMark = 0xE001;
// {#section} likewise: the text of the section a page belongs to, when its pages are known.
constexpr char16_t kSectionMark = 0xE002;

struct Template {
    QString path;
    QString text;       // the file as loaded, for the engine's own scans of what it names
    QString title;
    QString view;       // empty: static
    QString selection;
    QStringList sort;
    QStringList parameters;
    bool colour = false;
    bool formM = false;
    QString scope;      // "", "C" or "E"
    bool landscape = false;
    QJsonArray pageHeader, pageFooter, body;
    QList<DbfColumn> exportColumns;
};

ReportError loadTemplate(const QString& path, Template* out);

// ---- The composed document: what every output draws or writes ----

enum class Style { Title, Subtitle, Heading, Subheading, Body, Small, Caption, Bullet };

struct TypeCell {
    QString code;
    int count = 0;
    int male = 0;
    int female = 0;
    QStringList names;
};

struct Block {
    enum Kind { Paragraph, Rule, Space, Table, TypeGrid, Preferences, Fields, Labels, PageBreak, ScoreBars, Section } kind = Paragraph;
    // Paragraph; Section: the section's text, shown for {#section}
    QString text;
    Style style = Style::Body;
    Qt::Alignment align = Qt::AlignLeft;
    double points = 0;  // Space
    // Table: rows whose first cell is the group marker are group headings
    QStringList headers;
    QList<double> widths;
    QList<Qt::Alignment> aligns;
    QList<QStringList> rows;
    QList<bool> groupRow;
    // Cells shown highlighted (bold, and marked "*" in text), row by row as `rows`; empty: none.
    QList<QList<bool>> marked;
    bool oneLine = false;  // each row on one line: cells cut, never wrapped
    // TypeGrid / Preferences
    QList<TypeCell> cells;  // in grid order: ISTJ ISFJ INFJ INTJ / ISTP ... / ESTP ... / ESTJ ...
    int total = 0;
    bool showNames = false, showPercents = false, showGender = false;
    bool blank = false;  // a grid of empty squares, to be filled in by hand
    QList<QPair<QString, int>> preferences;  // E I S N T F J P
    // ScoreBars: one bar per preference pair, from the middle toward the letter chosen
    struct Bar {
        QChar left, right;  // E and I, S and N ...
        QChar chosen;       // null when not recorded
        int score = 0;
    };
    QList<Bar> bars;
    int scoreMax = 60;  // the score a full bar stands for
    // Fields
    QList<QPair<QString, QString>> fields;
    int fieldColumns = 1;  // side by side on the page, filled row by row
    // A long table comes in runs of rows: `continued` when a block before holds its first rows and
    // header, `continues` when the next block holds more of its rows.
    bool continued = false, continues = false;
    // Labels
    int labelColumns = 3, labelRows = 10;
    int firstLabel = 0;  // number of the block's first label in its run of labels
    QList<QStringList> labels;
};

// Where a block stands in a document's body: the body's part, the unit of that part (one record of
// a detail, one run of table rows or labels) and the block within what that unit gives.
struct BodyPosition {
    int part = 0;
    int unit = 0;
    int item = 0;
};

// A body composed one unit at a time, as an output reads it: a report of many records is never held
// whole, in blocks or in pages. compose() gives one; a document made by hand lists its blocks.
class BodySource {
public:
    virtual ~BodySource() = default;
    virtual int partCount() const = 0;
    virtual int unitCount(int part) const = 0;
    virtual QList<Block> unit(int part, int unit) const = 0;
};

struct Document {
    QString title;  // the preview's and the PDF's title
    bool colour = false;
    bool landscape = false;
    QList<Block> header;  // page header, page numbers left as kPageMark and kPagesMark
    QList<Block> footer;
    QList<Block> body;    // the body, when there is no source
    std::shared_ptr<const BodySource> source;
};

// Reads a document's body block by block, with a look at the blocks that follow.
class BlockReader {
public:
    explicit BlockReader(const Document& document);
    // The block `ahead` places after the current one; null past the end. It stays valid until next()
    // moves past it.
    const Block* peek(int ahead = 0);
    void next();
    BodyPosition position();  // of the current block
    void seek(const BodyPosition& at);

private:
    bool load(std::size_t count);

    std::shared_ptr<const BodySource> m_source;
    std::deque<std::pair<BodyPosition, Block>> m_ahead;
    QList<Block> m_unit;
    BodyPosition m_next;  // the unit loaded and the item of it that comes next
    bool m_loaded = false;
};

struct ComposeInput {
    const Template* tmpl = nullptr;
    const RecordSet* records = nullptr;  // null for a static template
    // Keeps the records for the composed document's source, which reads them as outputs ask for
    // blocks; without it the records must outlive the document.
    std::shared_ptr<const RecordSet> recordsOwner;
    QMap<QString, QString> parameters;   // Title, WhoAmI, CutOff: as given
    QString memoFileName;                // MemoFileName as it stands
    bool everyRow = false;               // the records are every row of the data file ({#scope})
    bool chosenByQuery = false;          // the person chose the records in the query dialog ({#scope})
    QString reportName;                  // the report's own title ({#report}), never a composed file name
};

// Composes the page header and footer and what of the body reads no records one by one; the rest
// is composed when an output reads it. Everything that can fail (a memo text not found) is checked
// here, for every record.
ReportError compose(const ComposeInput& in, Document* out);

// "Title=Everyone" -> {"Title", "Everyone"}; a text without "=" names nothing.
QMap<QString, QString> parseParameters(const QStringList& parameters);

// Grid order of the type table: rows IJ, IP, EP, EJ; columns ST, SF, NF, NT.
const QStringList& gridOrder();
QColor temperamentColour(const QString& type);

}  // namespace reportengine
