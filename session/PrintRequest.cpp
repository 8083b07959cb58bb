#include "session/PrintRequest.h"

#include "session/CurrentGroup.h"

namespace {

std::optional<nav::Window>& usedLast()
{
    static std::optional<nav::Window> chooser;
    return chooser;
}

}  // namespace

PrintRequest PrintRequest::forCurrentGroup()
{
    PrintRequest r;
    r.groupID = gGroupID;
    r.formM = gFormM;
    r.formPCI = gFormPCI;
    return r;
}

PrintRequest PrintRequest::single()
{
    PrintRequest r = forCurrentGroup();
    r.chooserKind = chooserUsedLast();
    return r;
}

std::optional<nav::Window> chooserUsedLast() { return usedLast(); }

void setChooserUsedLast(nav::Window chooser) { usedLast() = chooser; }

void resetPrintRequest() { usedLast().reset(); }
