#pragma once
// Where the output of a run goes, on the report control. The control keeps the engine's plain
// Destination number; the print procedures read and set it as a request's PrintDestination.

#include "reportengine/ReportControl.h"
#include "session/PrintRequest.h"

namespace printing {

inline session::PrintDestination destinationOf(const reportengine::ReportControl& control)
{
    return session::PrintDestination(control.Destination);
}

inline void setDestination(reportengine::ReportControl& control, session::PrintDestination destination)
{
    control.Destination = int(destination);
}

}  // namespace printing
