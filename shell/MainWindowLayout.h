#pragma once
// Where the main window's pictures go for a window and screen size. The window's formulas work
// in twips (1/1440 inch, 15 per pixel) and divide by 15 across, 16 down and 15.5 for centring.

#include <QRect>
#include <QSize>
#include <array>

namespace shell {

// Design sizes of the main window's pictures, in pixels.
inline constexpr QSize kPanelSize{403, 302};
inline constexpr QSize kLogoSize{208, 54};
inline constexpr QSize kButtonSize{95, 56};
inline constexpr QSize kNoticeSize{441, 41};

struct MainWindowSizes {
    QSize panel = kPanelSize;
    QSize logo = kLogoSize;
    QSize button = kButtonSize;
    QSize notice = kNoticeSize;
};

struct MainWindowGeometry {
    QRect background;              // picBack
    QRect panel;                   // imgBackground
    QRect logo;                    // imgLogo
    QRect notice;                  // lblTM
    std::array<QRect, 6> buttons;  // top row left to right, then the lower row
};

// `window` is the window's outer size (frame, title and menu bar included) and `screen` the
// screen's, both in pixels. The results are pixels in the window's client area.
MainWindowGeometry mainWindowGeometry(QSize window, QSize screen, const MainWindowSizes& sizes = {});

}  // namespace shell
