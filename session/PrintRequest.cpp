/*
 * Starts print requests from the current group and remembers, process-wide, which chooser was used
 * last.
 */
#include "session/PrintRequest.h"

#include "session/CurrentGroup.h"

namespace session {

namespace {

std::optional<Window>& usedLast()
{
    static std::optional<Window> chooser;
    return chooser;
}

}  // namespace

PrintRequest PrintRequest::forCurrentGroup()
{
    // The request is a snapshot: later changes to the current group do not reach it.
    PrintRequest r;
    r.groupID = gGroupID;
    r.formM = gFormM;
    r.formPCI = gFormPCI;
    return r;
}

PrintRequest PrintRequest::single()
{
    // chooserKind stays empty until setChooserUsedLast() has run, and is empty again after
    // resetPrintRequest().
    PrintRequest r = forCurrentGroup();
    r.chooserKind = chooserUsedLast();
    return r;
}

std::optional<Window> chooserUsedLast() { return usedLast(); }

void setChooserUsedLast(Window chooser) { usedLast() = chooser; }

void resetPrintRequest() { usedLast().reset(); }

}  // namespace session
