// The button dispatcher.
#include "wheelhook/core/Constants.h"
#include "wheelhook/core/Library.h"

namespace wheelhook {

int32_t Library::dispatchButton(Handle, uint32_t, int32_t, int32_t, uint32_t, uint32_t)
{
    return 0;
}

}  // namespace wheelhook
