#include "printing/JobSetup.h"

#include "platform/text/Copies.h"
#include "printing/NumberedReports.h"
#include "reportengine/Selection.h"
#include "session/PrintRequest.h"

namespace printing {

ScopeSelection selectionForScope(int scope, qint64 partID, int groupID, const QString& company)
{
    ScopeSelection s;
    switch (scope) {
    case session::scopePerson:
        s.include = 2;
        s.filter = QStringLiteral("MBTI.PartID=") + QString::number(partID);
        break;
    case session::scopeGroup:
        s.include = 2;
        s.filter = QStringLiteral("MBTI.GroupID=") + QString::number(groupID);
        break;
    case session::scopeCompany:
        s.include = 2;
        s.filter = QStringLiteral("CompanyG.Company = ") + reportengine::quoteText(company);
        s.suffix = QStringLiteral(" C");
        break;
    case session::scopeEveryone:
        s.suffix = QStringLiteral(" E");
        s.asksSubtitle = true;
        break;
    case session::scopeSelectedGroups:
        s.include = 2;
        s.filter = QStringLiteral("PrintGroup = .T.");
        s.suffix = QStringLiteral(" E");
        s.asksSubtitle = true;
        break;
    case session::scopeSelectedPeople:
        s.include = 2;
        s.filter = QStringLiteral("PrintIndividual = .T.");
        s.suffix = QStringLiteral(" E");
        s.asksSubtitle = true;
        break;
    case session::scopeQueryBuilder:
        s.include = 3;
        s.suffix = QStringLiteral(" E");
        s.asksSubtitle = true;
        break;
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
    v.colourShown = request.chooserKind != session::Window::TipChooser && source != session::reqSingleReport
                    && source != session::reqWorkshopChooser;
    v.formMShown = source != session::reqTipChooser && source != session::reqWorkshopChooser;
    v.formMTicked = request.formM || (defaultForm == QLatin1String("M") && source == session::reqHandoutChooser);
    return v;
}

Destination destinationFor(int wherePrint, bool textFileShown, bool printerInstalled)
{
    switch (wherePrint) {
    case 1:
        return printerInstalled ? Destination::Printer : Destination::Preview;
    case 3:
        // Never a destination the person cannot see.
        return textFileShown ? Destination::TextFile : Destination::Preview;
    default:
        return Destination::Preview;
    }
}

int steppedCopies(const QString& boxText, int step)
{
    const int from = text::copiesFromText(boxText).value_or(1);
    return qBound(1, from + step, 999);
}

}  // namespace printing
