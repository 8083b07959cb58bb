// How a window scrolls: by its own bars, a separate scroll-bar control, wheel messages, keys, or
// not at all.
#include "wheelhook/core/Constants.h"
#include "wheelhook/core/Library.h"

#include <cctype>

namespace wheelhook {

using namespace win;

namespace {

// Works out how a window scrolls as one number, with the vertical kind in the low 16 bits and the
// horizontal kind in the high 16. The class name and style are tried first; if they settle
// nothing, each direction looks for a separate scroll-bar control and then falls back to a
// default. A result of 0 from the style test means undecided, so "does not scroll" needs a nonzero
// value of its own to stop the search. The bar search depends on the pointer's position at the
// time of the call.
bool sameText(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        // The casts matter because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both strings must end together, so "ListBox" does not match a longer name that starts with
    // it.
    return i == a.size() && !b[i];
}

bool between(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

}  // namespace

bool Library::isClassName(Handle window, const char* name, uint32_t room)
{
    return sameText(api_.getClassName(window, room), name);
}

Handle Library::topLevel(Handle window)
{
    // Bounded, so a broken parent chain cannot hang a hooked thread.
    for (int i = 0; i < 256; ++i) {
        const Handle parent = api_.getParent(window);
        if (!parent)
            break;
        window = parent;
    }
    return window;
}

uint32_t Library::classifyExcelWindow(Handle window)
{
    const std::string own = api_.getClassName(window, 40);
    const Handle parent = api_.getParent(window);
    const std::string parentClass = parent ? api_.getClassName(parent, 40) : std::string();
    // The parent's class counts too, so a control placed directly in such a window gets the same
    // answer. This test comes first and wins when window and parent fall into different groups.
    if (sameText(own, "EXCEL@") || sameText(own, "EXCELB") || sameText(parentClass, "EXCEL@")
        || sameText(parentClass, "EXCELB"))
        return SCROLL_V_KEYS | SCROLL_H_KEYS;
    if (sameText(own, "EXCELA") || sameText(parentClass, "EXCELA") || sameText(own, "EXCEL4"))
        return SCROLL_V_NONE | SCROLL_H_NONE;
    return 0;
}

uint32_t Library::classifyByStyle(Handle window)
{
    if (proc_.processKind == ProcExcel) {
        if (const uint32_t kind = classifyExcelWindow(window))
            return kind;
    }
    const std::string cls = api_.getClassName(window, 40);
    const uint32_t style = static_cast<uint32_t>(api_.getWindowLong(window, GWL_STYLE));
    bool list = false;
    if (sameText(cls, "SysListView32")) {
        // The desktop's icon view does not scroll.
        if (isClassName(topLevel(window), "Progman"))
            return SCROLL_V_NONE | SCROLL_H_NONE;
        list = true;
    } else if (sameText(cls, "SysTreeView32") || sameText(cls, "MS_WINTOPIC") || sameText(cls, "ListBox")) {
        list = true;
    }
    uint32_t kind = 0;
    // A list class is settled even without scroll styles: a ListBox with neither style gives none
    // for both directions, while another window with neither gives 0 and is searched further.
    if ((style & (WS_VSCROLL | WS_HSCROLL)) || list) {
        kind = (style & WS_VSCROLL) ? SCROLL_V_BAR : SCROLL_V_NONE;
        kind |= (style & WS_HSCROLL) ? SCROLL_H_BAR : SCROLL_H_NONE;
    }
    if (sameText(cls, "TSCROLLBOX"))
        kind = SCROLL_V_BAR | SCROLL_H_BAR;
    return kind;
}

uint32_t Library::vertScrollKind(Handle window, Handle* control)
{
    *control = 0;
    // The whole number decides, not the vertical half, so a window settled by its style is not
    // searched for a bar control.
    if (const uint32_t kind = classifyByStyle(window))
        return kind & 0xFFFF;
    if (const Handle bar = findVertScrollBar(window)) {
        *control = bar;
        return SCROLL_V_CONTROL;
    }
    if (shared().osKind == OsWin98) {
        // A folder shown as a web page scrolls by keys only.
        const Handle parent = api_.getParent(window);
        if (parent && isClassName(window, "Internet Explorer_Server") && isClassName(parent, "SHELLDLL_DefView"))
            return SCROLL_V_KEYS;
    }
    return SCROLL_V_WHEEL;
}

uint32_t Library::horzScrollKind(Handle window, Handle* control)
{
    *control = 0;
    if (const uint32_t kind = classifyByStyle(window))
        return kind & 0xFFFF0000u;
    if (const Handle bar = findHorzScrollBar(window)) {
        *control = bar;
        return SCROLL_H_CONTROL;
    }
    // In this process the key fallback is dropped, leaving the horizontal half at 0.
    if (proc_.processKind == ProcRundll32)
        return 0;
    return SCROLL_H_KEYS;
}

ScrollTarget Library::scrollKindOf(Handle window)
{
    ScrollTarget t;
    if ((t.kind = classifyByStyle(window)))
        return t;
    t.kind = vertScrollKind(window, &t.vBar);
    // The two kinds occupy separate halves, so combining them loses nothing.
    t.kind |= horzScrollKind(window, &t.hBar);
    return t;
}

Handle Library::findVertScrollBar(Handle window) { return findScrollBar(window, true); }
Handle Library::findHorzScrollBar(Handle window) { return findScrollBar(window, false); }

// First the window's own direct children; only when they hold no bar of the direction at all, the
// descendants of its parent (a bar beside the window rather than inside it). Among usable bars the
// one nearest the pointer wins.
Handle Library::findScrollBar(Handle window, bool vertical)
{
    Handle chosen = 0;
    bool seen = false;
    const Point p = api_.getCursorPos();
    auto consider = [&](Handle candidate) {
        if (!isClassName(candidate, "ScrollBar", 81) && !isClassName(candidate, "HScrollBar", 81))
            return;
        const uint32_t style = static_cast<uint32_t>(api_.getWindowLong(candidate, GWL_STYLE));
        if (style & SBS_SIZEBOX)
            return;
        if (vertical != ((style & SBS_VERT) != 0))
            return;
        // Set before the visibility test, so a hidden or disabled bar among the children still
        // stops the search from moving on to the parent.
        seen = true;
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED))
            return;
        // The first usable bar is taken wherever the pointer is, so a lone bar wins without a
        // position test.
        if (!chosen) {
            chosen = candidate;
            return;
        }
        Rect c;
        api_.getWindowRect(candidate, &c);
        if (!vertical) {
            // For horizontal bars, a later one replaces the choice when the pointer is within its
            // left and right edges.
            if (between(p.x, c.left, c.right))
                chosen = candidate;
            return;
        }
        Rect b;
        api_.getWindowRect(chosen, &b);
        const bool inB = between(p.y, b.top, b.bottom);
        const bool inC = between(p.y, c.top, c.bottom);
        if (!inB && inC) {
            chosen = candidate;
        } else if (inB && inC) {
            const int32_t dB = p.x - b.right;
            const int32_t dC = p.x - c.right;
            // A negative distance means the bar's right edge lies to the right of the pointer, and
            // such a bar is preferred. With the pointer at 500, a bar ending at 600 (-100)
            // replaces one ending at 400 (100), and also one ending at 900 (-400) because it is
            // nearer.
            if ((dB > 0 && dC < 0) || (dB < 0 && dC < 0 && dC > dB))
                chosen = candidate;
        }
    };

    api_.enumChildWindows(window, [&](Handle child) {
        // The enumeration also visits deeper descendants, so direct children have to be picked
        // out.
        if (api_.getParent(child) == window)
            consider(child);
        return true;
    });
    if (!chosen && !seen) {
        const uint32_t style = static_cast<uint32_t>(api_.getWindowLong(window, GWL_STYLE));
        const Handle parent = api_.getParent(window);
        // For a popup, the parent reported is its owner, whose scroll bars have nothing to do with
        // the popup's content.
        if (!(style & WS_POPUP) && parent) {
            api_.enumChildWindows(parent, [&](Handle other) {
                consider(other);
                return true;
            });
        }
    }
    return chosen;
}

}  // namespace wheelhook
