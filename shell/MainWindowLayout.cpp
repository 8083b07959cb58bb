#include "shell/MainWindowLayout.h"

#include <cmath>

namespace mainlayout {

namespace {

constexpr double kTwipsPerPixelX = 15.0;
constexpr double kTwipsPerPixelY = 16.0;
// Centring the panel, logo and buttons divides the width in twips by 15.5, not 15, so they sit a
// little left of the window's centre.
constexpr double kCentringDivisor = 15.5;

int px(double v) { return int(std::floor(v + 0.5)); }

}  // namespace

Geometry layout(QSize window, QSize screen, const Sizes& s)
{
    const double wt = window.width() * kTwipsPerPixelX;
    const double ht = window.height() * kTwipsPerPixelY;
    const double sw = screen.width() * kTwipsPerPixelX;
    const double sh = screen.height() * kTwipsPerPixelY;

    Geometry g;
    g.background = QRect(0, 0, px(sw / kTwipsPerPixelX), px(sh / kTwipsPerPixelY));
    g.notice = QRect(px((wt / kTwipsPerPixelX - s.notice.width()) / 2),
                     px(ht / kTwipsPerPixelY - s.notice.height() - 20), s.notice.width(),
                     s.notice.height());

    const double panelTop = (ht / kTwipsPerPixelY - s.panel.height()) / 2;
    const double panelLeft = (wt / kCentringDivisor - s.panel.width()) / 2;
    g.panel = QRect(px(panelLeft), px(panelTop), s.panel.width(), s.panel.height());
    g.logo = QRect(px((wt / kCentringDivisor - s.logo.width()) / 2),
                   px((ht / kTwipsPerPixelY - s.logo.height()) / 2 - 105), s.logo.width(),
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

}  // namespace mainlayout
