// Draws the main window's pictures and the program icon into the given folder: the background, the
// panel, the logo and the pressed and released picture of each of the six image buttons.
// Run at build time (headless), so the build tree is a complete program folder.

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

// Must match the main window's design sizes and button offsets on the panel.
constexpr int kPanelW = 403, kPanelH = 302;
constexpr int kLogoW = 208, kLogoH = 54;
constexpr int kButtonW = 95, kButtonH = 56;
constexpr int kButtonLeft[3] = {42, 152, 262};
constexpr int kButtonTop[2] = {140, 208};

struct Button {
    const char* file;
    const char* caption;
    QColor colour;
};
const Button kButtons[6] = {
    {"dataentry", "Data Entry", QColor(0x2f, 0x6f, 0xa8)},
    {"workshopideas", "Workshop Ideas", QColor(0x3a, 0x8a, 0x6e)},
    {"reports", "Reports", QColor(0x6a, 0x4f, 0x9c)},
    {"introhand", "Intro Handouts", QColor(0xb0, 0x6a, 0x2c)},
    {"otherhand", "Other Handouts", QColor(0x9c, 0x3f, 0x5a)},
    {"trainertip", "Trainer Tips", QColor(0x2c, 0x84, 0x90)},
};

QFont font(int pixelSize, int weight = QFont::Normal, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

bool save(const QImage& image, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const bool jpg = name.endsWith(QLatin1String(".jpg"));
    if (!image.save(path, jpg ? "JPG" : "PNG", jpg ? 92 : -1)) {
        std::fprintf(stderr, "makepictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Soft gradients only, stretched smoothly over the window: drawn at a quarter of a large screen's
// width, it looks the same there and costs a sixteenth of the decoding and memory at every start.
QImage background()
{
    QImage img(480, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0.0, QColor(0x3d, 0x6e, 0x96));
    g.setColorAt(0.55, QColor(0x24, 0x4a, 0x6e));
    g.setColorAt(1.0, QColor(0x13, 0x2a, 0x44));
    p.fillRect(img.rect(), g);
    // Two soft glows for depth.
    auto glow = [&](QPointF c, double r, QColor colour) {
        QRadialGradient rg(c, r);
        colour.setAlpha(70);
        rg.setColorAt(0, colour);
        colour.setAlpha(0);
        rg.setColorAt(1, colour);
        p.fillRect(img.rect(), rg);
    };
    glow(QPointF(img.width() * 0.22, img.height() * 0.18), 175, QColor(0x9f, 0xc7, 0xe6));
    glow(QPointF(img.width() * 0.82, img.height() * 0.78), 200, QColor(0x5b, 0x8f, 0x8a));
    return img;
}

QPainterPath rounded(QRectF r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QImage panel()
{
    QImage img(kPanelW, kPanelH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(img.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient g(0, 0, 0, kPanelH);
    g.setColorAt(0, QColor(0xfb, 0xfa, 0xf5));
    g.setColorAt(1, QColor(0xe3, 0xea, 0xf1));
    p.fillPath(rounded(r, 16), g);
    p.setPen(QPen(QColor(0x8a, 0xa4, 0xbd), 2));
    p.drawPath(rounded(r, 16));
    // A quiet rule and tagline between the logo and the buttons.
    p.setPen(QPen(QColor(0xb8, 0xc6, 0xd4), 1));
    p.drawLine(QPointF(60, 92), QPointF(kPanelW - 60, 92));
    p.setPen(QColor(0x4e, 0x65, 0x7c));
    p.setFont(font(12, QFont::Normal, true));
    p.drawText(QRectF(0, 98, kPanelW, 30), Qt::AlignCenter,
               QStringLiteral("Reports, handouts and workshops for the sixteen types"));
    return img;
}

QImage logo()
{
    QImage img(kLogoW, kLogoH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(0x4e, 0x65, 0x7c));
    p.setFont(font(12, QFont::Normal, true));
    p.drawText(QRectF(0, 0, kLogoW, 18), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("The"));
    p.setPen(QColor(0x1f, 0x3d, 0x5c));
    // The largest size at which the name fits the logo's width.
    const QString name = QStringLiteral("Korvaning RaduRer");
    int size = 22;
    while (size > 10 && QFontMetrics(font(size, QFont::Bold)).horizontalAdvance(name) > kLogoW - 8)
        --size;
    p.setFont(font(size, QFont::Bold));
    p.drawText(QRectF(0, 17, kLogoW, 36), Qt::AlignCenter, name);
    return img;
}

// A button drawn over the panel's own pixels, so its rounded corners blend into the panel.
QImage button(const QImage& panelImage, QPoint at, const Button& b, bool pressed)
{
    QImage img(kButtonW, kButtonH, QImage::Format_RGB32);
    {
        QPainter p(&img);
        p.drawImage(QPoint(0, 0), panelImage, QRect(at, QSize(kButtonW, kButtonH)));
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = QRectF(img.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient g(0, 0, 0, kButtonH);
    if (pressed) {
        g.setColorAt(0, b.colour.darker(150));
        g.setColorAt(1, b.colour.darker(115));
    } else {
        g.setColorAt(0, b.colour.lighter(150));
        g.setColorAt(0.5, b.colour.lighter(112));
        g.setColorAt(1, b.colour.darker(110));
    }
    p.fillPath(rounded(r, 9), g);
    p.setPen(QPen(b.colour.darker(pressed ? 190 : 150), 1.2));
    p.drawPath(rounded(r, 9));
    if (!pressed) {
        // A soft highlight along the top.
        QLinearGradient shine(0, 2, 0, kButtonH / 2.0);
        shine.setColorAt(0, QColor(255, 255, 255, 90));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillPath(rounded(r.adjusted(2, 2, -2, -kButtonH / 2.0), 7), shine);
    }
    const QRectF text = r.adjusted(4, 2, -4, -2).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    p.setFont(font(13, QFont::Bold));
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(text.translated(1, 1), Qt::AlignCenter | Qt::TextWordWrap, QString::fromLatin1(b.caption));
    p.setPen(Qt::white);
    p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, QString::fromLatin1(b.caption));
    return img;
}

// Sixteen cells, one per type, on a rounded tile.
QImage icon()
{
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(0x3d, 0x6e, 0x96));
    g.setColorAt(1, QColor(0x1c, 0x3a, 0x5a));
    p.fillPath(rounded(QRectF(1, 1, 62, 62), 12), g);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            QColor c = kButtons[(row * 4 + col) % 6].colour.lighter(140);
            p.fillPath(rounded(QRectF(9 + col * 12, 9 + row * 12, 10, 10), 2.5), c);
        }
    return img;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: makepictures FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    bool ok = save(background(), folder, QStringLiteral("background.jpg"));
    const QImage panelImage = panel();
    ok &= save(panelImage, folder, QStringLiteral("panel.png"));
    ok &= save(logo(), folder, QStringLiteral("logo.png"));
    ok &= save(icon(), folder, QStringLiteral("qzrm32.png"));
    for (int i = 0; i < 6; ++i) {
        const QPoint at(kButtonLeft[i % 3], kButtonTop[i / 3]);
        const QString base = QString::fromLatin1(kButtons[i].file) + QStringLiteral(".jpg");
        ok &= save(button(panelImage, at, kButtons[i], true), folder, QStringLiteral("bd ") + base);
        ok &= save(button(panelImage, at, kButtons[i], false), folder, QStringLiteral("bu ") + base);
    }
    return ok ? 0 : 1;
}
