#include "session/PrintRequest.h"

#include "session/CurrentGroup.h"

PrintRequest& printRequest()
{
    static PrintRequest request;
    return request;
}

qint16& gRequestSource = printRequest().requestSource;
qint16& gReportNumber = printRequest().reportNumber;
qint16& gOneDayIntro = printRequest().oneDayIntro;
qint16& gHalfDayIntro = printRequest().halfDayIntro;
qint16& gPrintScope = printRequest().printScope;
qint16& gChooserKind = printRequest().chooserKind;
qint64& gPartID = printRequest().partID;
QString& gPrintCompany = printRequest().printCompany;
qint16& gCopies = printRequest().copies;
QString& gReportSubtitle = printRequest().reportSubtitle;
QString& gColourPrefix = printRequest().colourPrefix;
QString& gFormMPrefix = printRequest().formMPrefix;
QString& gReportPrefix = printRequest().reportPrefix;
QString& gScopeSuffix = printRequest().scopeSuffix;

void PrintRequest::startSingle()
{
    requestSource = reqSingleReport;
    printScope = scopeNone;
}

void PrintRequest::cancelWhoPrint()
{
    printScope = scopeNone;
    requestSource = reqSingleReport;
}

void PrintRequest::cancelPicker() { cancelWhoPrint(); }

void PrintRequest::endRun(const QString& defaultForm)
{
    gFormM = defaultForm == QLatin1String("M");
    printScope = scopeNone;
}

void PrintRequest::dialogClosed()
{
    halfDayIntro = 0;
    oneDayIntro = 0;
    reportNumber = 0;
    requestSource = reqSingleReport;
    // A scope left by a cancelled dialog would otherwise select the next chooser run.
    printScope = scopeNone;
    // A subtitle belongs to the request it was typed for: a handout or tip printed later, which
    // asks for none, must not carry another day's heading.
    reportSubtitle.clear();
}

void PrintRequest::reset() { *this = PrintRequest(); }

void resetPrintRequest() { printRequest().reset(); }
