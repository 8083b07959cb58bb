#include "groups/MoveCopyWindows.h"

#include "groups/frmCopyGroup.h"
#include "groups/frmGroupChange.h"

std::unique_ptr<QWidget> makeGroupChangeWindow()
{
    return std::make_unique<frmGroupChange>();
}

std::unique_ptr<QWidget> makeCopyGroupWindow()
{
    return std::make_unique<frmCopyGroup>();
}
