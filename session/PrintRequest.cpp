#include "session/PrintRequest.h"

namespace {

std::optional<nav::Window>& usedLast()
{
    static std::optional<nav::Window> chooser;
    return chooser;
}

}  // namespace

PrintRequest PrintRequest::single()
{
    PrintRequest r;
    r.chooserKind = chooserUsedLast();
    return r;
}

std::optional<nav::Window> chooserUsedLast() { return usedLast(); }

void setChooserUsedLast(nav::Window chooser) { usedLast() = chooser; }

void resetPrintRequest() { usedLast().reset(); }
