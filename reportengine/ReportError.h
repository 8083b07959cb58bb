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

}  // namespace reportengine
