#pragma once
// Where the output of a run goes. The values are the report control's Destination numbers: the
// control keeps the engine's plain number, and the print procedures read and set it through these.

#include "reportengine/ReportControl.h"
#include "session/PrintRequest.h"

namespace printing {

using Destination = session::PrintDestination;

inline Destination destinationOf(const reportengine::ReportControl& control)
{
    return Destination(control.Destination);
}

inline void setDestination(reportengine::ReportControl& control, Destination destination)
{
    control.Destination = int(destination);
}

}  // namespace printing
