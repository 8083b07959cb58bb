#include "shell/MainWindowLayout.h"

#include <cmath>

namespace shell {

namespace {

// Pixels are turned into twips at 15 per pixel both ways; the formulas then divide heights by 16,
// not 15, which keeps everything measured from the window's outer height (title and menu bar
// included) clear of the window's foot.
constexpr double kTwipsPerPixel = 15.0;
constexpr double kWidthDivisor = 15.0;
constexpr double kHeightDivisor = 16.0;
// Centring the panel, logo and buttons divides the width in twips by 15.5, not 15, so they sit a
// little left of the window's centre.
constexpr double kCentringDivisor = 15.5;

int px(double v) { return int(std::floor(v + 0.5)); }

}  // namespace

MainWindowGeometry mainWindowGeometry(QSize window, QSize screen, const MainWindowSizes& s)
{
    const double wt = window.width() * kTwipsPerPixel;
    const double ht = window.height() * kTwipsPerPixel;

    MainWindowGeometry g;
    // The background covers the whole screen, so no strip of the window is left bare whatever
    // its bars take.
    g.background = QRect(QPoint(0, 0), screen);
    g.notice = QRect(px((wt / kWidthDivisor - s.notice.width()) / 2),
                     px(ht / kHeightDivisor - s.notice.height() - 20), s.notice.width(),
                     s.notice.height());

    const double panelTop = (ht / kHeightDivisor - s.panel.height()) / 2;
    const double panelLeft = (wt / kCentringDivisor - s.panel.width()) / 2;
    g.panel = QRect(px(panelLeft), px(panelTop), s.panel.width(), s.panel.height());
    g.logo = QRect(px((wt / kCentringDivisor - s.logo.width()) / 2),
                   px((ht / kHeightDivisor - s.logo.height()) / 2 - 105), s.logo.width(),
                   s.logo.height());

    const double rowTops[2] = {panelTop + 140, panelTop + 208};
    for (int row = 0; row < 2; ++row) {
        double left = panelLeft + 42;
        for (int col = 0; col < 3; ++col) {
            g.buttons[size_t(row * 3 + col)] =
                QRect(px(left), px(rowTops[row]), s.button.width(), s.button.height());
            left += 15 + s.button.width();
        }
    }
    return g;
}

}  // namespace shell
