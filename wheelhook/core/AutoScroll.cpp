// Auto-scroll and universal scroll: the anchor window scrolled by pointer moves or by the host.
#include "wheelhook/core/Constants.h"
#include "wheelhook/core/Library.h"

namespace wheelhook {

using namespace win;

int32_t Library::doAutoUp(int32_t count)
{
    const SharedState& s = shared();
    return scrollUp(static_cast<Handle>(s.anchorWnd), s.anchorX, s.anchorY, static_cast<uint32_t>(s.anchorKind),
                    count, static_cast<Handle>(s.anchorVBar), false);
}

int32_t Library::doAutoDown(int32_t count)
{
    const SharedState& s = shared();
    return scrollDown(static_cast<Handle>(s.anchorWnd), s.anchorX, s.anchorY, static_cast<uint32_t>(s.anchorKind),
                      count, static_cast<Handle>(s.anchorVBar), false);
}

int32_t Library::doAutoLeft(int32_t count)
{
    const SharedState& s = shared();
    return scrollLeft(static_cast<Handle>(s.anchorWnd), static_cast<uint32_t>(s.anchorKind), count,
                      static_cast<Handle>(s.anchorHBar), false);
}

int32_t Library::doAutoRight(int32_t count)
{
    const SharedState& s = shared();
    return scrollRight(static_cast<Handle>(s.anchorWnd), static_cast<uint32_t>(s.anchorKind), count,
                       static_cast<Handle>(s.anchorHBar), false);
}

}  // namespace wheelhook
