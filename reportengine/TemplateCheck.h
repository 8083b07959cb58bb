#pragma once
// The checks a report template passes before it is used: every part of it is of the kind it must
// be (a list of elements, a table's columns, texts), every element of a known kind, and every
// placeholder one the report can fill in: a field of its data view, a parameter it lists, or a name
// the program fills in. A template that would print blanks or empty pages is refused instead.

#include <QJsonObject>
#include <QString>
#include <QStringView>

namespace reportengine {

// What is wrong with the template's content, naming where; empty when nothing is.
QString templateFault(const QJsonObject& tmpl);

// A placeholder's inner text split into its kind ("", "$" or "#"), name and case ("", "upper" or
// "lower"); false when it is no placeholder.
bool parsePlaceholder(QStringView inner, QStringView* kind, QStringView* name, QStringView* caseWord);

}  // namespace reportengine
