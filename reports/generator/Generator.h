#pragma once
// Makes the Reports folder from the sources of reports/ (see reports/README.md): the report
// templates of the manifest, the memo texts and the documents; then checks that every name the
// print procedures compose from names.tsv has its file.

#include <QList>
#include <QString>

namespace reportgen {

struct Section {
    QString key;
    QString text;  // without the blanks around it
};

// The sections of a sectioned source: a line "=== <key>" starts each; text before the first
// belongs to none.
QList<Section> readSections(const QString& source);

// The body elements (JSON, one element to a line) of a text in the markup of the memo texts and
// text families; `formM` keeps the "[M]" lines, otherwise the "[G]" lines are kept.
QString textToBody(const QString& text, bool formM);

// The heading of a text as a JSON string's contents: its "@title" line, else `name`.
QString textHeading(const QString& text, const QString& name);

// A document's markup as RTF paragraphs; "| a | b |" lines make table rows.
QString textToRtf(const QString& text);

// Writes every file of `outFolder` from the sources in `sourceFolder`. On a wrong source or a name
// of names.tsv without its file, false with the reason in `error` (names.tsv is then not copied).
bool generate(const QString& sourceFolder, const QString& outFolder, QString* error);

}  // namespace reportgen
