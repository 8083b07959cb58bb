#pragma once
// The numbered errors of a report run. A failed run gives one of these; the print procedures
// decide whether to skip the report, stop the batch or show the message.

#include <QString>

namespace reportengine {

enum class ErrorCode : int {
    None = 0,
    NoReportName = 20501,
    TemplateNotFound = 20502,
    TemplateInvalid = 20503,
    DataSourceFailed = 20504,
    SelectionInvalid = 20505,
    DataReadFailed = 20506,
    MemoMissing = 20507,
    OutputFailed = 20508,
    PrinterUnavailable = 20509,
    PrinterNotChosen = 20510,
    PropertyInvalid = 20511,
    QueryCancelled = 20512,
};

// Text from outside (a typed selection, a name from the command line, a value read from a file) as
// it may stand inside a message: control and layout characters written as \n, \t or \u001B, and
// anything longer than `limit` characters cut, with "..." and its full length.
QString shownInput(const QString& text, int limit = 80);

struct ReportError {
    ErrorCode code = ErrorCode::None;
    QString message;

    bool ok() const { return code == ErrorCode::None; }
    int number() const { return static_cast<int>(code); }
    // "Report error 20502: The report template ... was not found."
    QString text() const
    {
        return ok() ? QString() : QStringLiteral("Report error %1: %2").arg(number()).arg(message);
    }

    static ReportError make(ErrorCode code, const QString& message) { return ReportError{code, message}; }
};

// "The file ... could not be written: <reason>." for every kind of output.
ReportError outputFailed(const QString& file, const QString& reason);

}  // namespace reportengine
