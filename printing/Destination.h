#pragma once
// Where the output of a run goes. The values are the report control's Destination numbers: the
// control keeps the engine's plain number, and the print procedures read and set it through these.

#include "reportengine/ReportControl.h"

namespace printing {

enum class Destination { Preview = 1, Printer = 2, TextFile = 3, DbaseFile = 4 };

inline Destination destinationOf(const reportengine::ReportControl& control)
{
    return Destination(control.Destination);
}

inline void setDestination(reportengine::ReportControl& control, Destination destination)
{
    control.Destination = int(destination);
}

}  // namespace printing
