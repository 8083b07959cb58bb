/*
 * Turns a print request and the person's settings into plain values: the record selection and name
 * suffix of a scope, what the options dialog shows, where the output goes and the next copy count.
 * The functions keep no state between calls. The text file rule is worked out once, in optionsFor,
 * and destinationFor takes that answer as textFileShown, so the two agree only when the caller
 * passes it on.
 */
#include "printing/JobSetup.h"

#include "platform/text/Copies.h"
#include "printing/NumberedReports.h"
#include "reportengine/Selection.h"
#include "session/PrintRequest.h"

namespace printing {

ScopeSelection selectionForScope(session::PrintScope scope, qint64 partID, int groupID, const QString& company)
{
    ScopeSelection s;
    switch (scope) {
    case session::PrintScope::Person:
        s.include = 2;
        s.filter = QStringLiteral("MBTI.PartID=") + QString::number(partID);
        break;
    case session::PrintScope::Group:
        s.include = 2;
        s.filter = QStringLiteral("MBTI.GroupID=") + QString::number(groupID);
        break;
    case session::PrintScope::Company:
        s.include = 2;
        // The company is text, so it goes through quoteText before it joins the filter; the person
        // and group scopes add plain numbers.
        s.filter = QStringLiteral("CompanyG.Company = ") + reportengine::quoteText(company);
        s.suffix = QStringLiteral(" C");
        break;
    case session::PrintScope::Everyone:
        s.suffix = QStringLiteral(" E");
        s.asksSubtitle = true;
        break;
    case session::PrintScope::SelectedGroups:
        s.include = 2;
        s.filter = QStringLiteral("PrintGroup = .T.");
        s.suffix = QStringLiteral(" E");
        s.asksSubtitle = true;
        break;
    case session::PrintScope::SelectedPeople:
        s.include = 2;
        s.filter = QStringLiteral("PrintIndividual = .T.");
        s.suffix = QStringLiteral(" E");
        s.asksSubtitle = true;
        break;
    case session::PrintScope::QueryBuilder:
        s.include = 3;
        s.suffix = QStringLiteral(" E");
        s.asksSubtitle = true;
        break;
    // A scope not listed above keeps the defaults: include 0, no filter, no suffix and no subtitle
    // question.
    default:
        break;
    }
    return s;
}

OptionsView optionsFor(const session::PrintRequest& request, const QString& defaultForm)
{
    const session::RequestSource source = request.requestSource;
    OptionsView v;
    v.textFileShown = offersTextFile(request.reportNumber, request.oneDayIntro ? 1 : 0, request.halfDayIntro ? 1 : 0);
    v.colourShown = request.chooserKind != session::Window::TipChooser
                    && source != session::RequestSource::SingleReport
                    && source != session::RequestSource::WorkshopChooser;
    v.formMShown = source != session::RequestSource::TipChooser && source != session::RequestSource::WorkshopChooser;
    // The tick does not depend on formMShown. request.formM ticks the box for every source, while
    // the default form "M" does so for the handout chooser alone.
    v.formMTicked = request.formM
                    || (defaultForm == QLatin1String("M") && source == session::RequestSource::HandoutChooser);
    return v;
}

session::PrintDestination destinationFor(int wherePrint, bool textFileShown, bool printerInstalled)
{
    switch (wherePrint) {
    case 1:
        return printerInstalled ? session::PrintDestination::Printer : session::PrintDestination::Preview;
    case 3:
        // Never a destination the person cannot see.
        return textFileShown ? session::PrintDestination::TextFile : session::PrintDestination::Preview;
    default:
        return session::PrintDestination::Preview;
    }
}

int steppedCopies(const QString& boxText, int step)
{
    // "5" with step -1 gives 4, an unreadable box with step 1 gives 2, and "999" with step 1 stays
    // 999.
    const int from = text::copiesFromText(boxText).value_or(1);
    return qBound(1, from + step, 999);
}

}  // namespace printing
