#include "shell/frmAbout.h"

#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

namespace shell {

namespace {

QRect twips(int left, int top, int width, int height)
{
    return QRect(left / ui::kTwipsPerPixel, top / ui::kTwipsPerPixel, width / ui::kTwipsPerPixel,
                 height / ui::kTwipsPerPixel);
}

QLabel* label(QWidget* parent, const char* name, const QRect& place, const QString& text,
              const QColor& colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

QFont sansFont(qreal points, bool bold, bool italic)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// A path as long as its line allows: whole, else its end from a folder boundary on after "…",
// so that no name is cut.
QString shortenedPath(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const QChar ellipsis(0x2026);
    qsizetype at = path.indexOf(QLatin1Char('/'), 1);
    qsizetype last = -1;
    for (; at > 0; at = path.indexOf(QLatin1Char('/'), at + 1)) {
        const QString tail = ellipsis + path.mid(at);
        if (metrics.horizontalAdvance(tail) <= width)
            return tail;
        last = at;
    }
    // A last name longer than the line: its end.
    return metrics.elidedText(last < 0 ? path : path.mid(last), Qt::ElideLeft, width);
}

// The product picture: the sixteen types in the type-table arrangement.
QPixmap typeTablePicture(QSize size)
{
    static const char* const kTable[4][4] = {
        {"ISTJ", "ISFJ", "INFJ", "INTJ"},
        {"ISTP", "ISFP", "INFP", "INTP"},
        {"ESTP", "ESFP", "ENFP", "ENTP"},
        {"ESTJ", "ESFJ", "ENFJ", "ENTJ"},
    };
    static const QColor kColumns[4] = {QColor(0x35, 0x6a, 0xa8), QColor(0x3f, 0x8f, 0x5b),
                                       QColor(0xb0, 0x6a, 0x2a), QColor(0x8a, 0x3f, 0x8f)};
    QPixmap pm(size);
    pm.fill(QColor(0xc0, 0xc0, 0xc0));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cw = size.width() / 4.0;
    const qreal ch = size.height() / 4.0;
    QFont f = sansFont(9, true, false);
    p.setFont(f);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QRectF cell(c * cw + 2, r * ch + 2, cw - 4, ch - 4);
            p.setPen(Qt::NoPen);
            p.setBrush(kColumns[c].lighter(r % 2 ? 150 : 130));
            p.drawRoundedRect(cell, 5, 5);
            p.setPen(Qt::white);
            p.drawText(cell, Qt::AlignCenter, QString::fromLatin1(kTable[r][c]));
        }
    }
    return pm;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About The Korvaning RaduRer"));
    // A sizable border without minimize and maximize; the controls keep their places.
    // The hints count only with CustomizeWindowHint; without it the window manager adds minimize
    // and maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(bg);

    QLabel* title = label(this, "Label1", twips(0, 135, 3705, 1860),
                          ui::applicationTitle(), QColor(0, 0, 0xc0));
    title->setFont(sansFont(24, false, true));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clear of the window's edge, as the other labels are.
    title->setContentsMargins(8, 4, 0, 0);

    QLabel* version = label(this, "Label2", twips(3840, 1440, 2205, 330),
                            QStringLiteral("Version 3.0"), QColor(0xc0, 0, 0xc0));
    version->setFont(sansFont(13.5, true, false));
    version->setAlignment(Qt::AlignCenter);

    QLabel* notice = label(this, "Label3", twips(3600, 135, 1545, 780),
                           QStringLiteral("Your data stays on this computer."),
                           QColor(0, 0x80, 0x80));
    notice->setFont(sansFont(8.25, true, false));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);

    QLabel* credit = label(this, "Label4", twips(45, 2025, 6450, 240),
                           QStringLiteral("For trainers who work with the sixteen types"),
                           QColor(0x80, 0, 0));
    credit->setAlignment(Qt::AlignCenter);

    // Where the program keeps things, in place of a postal address.
    const int tops[6] = {2400, 2640, 3000, 3240, 3720, 3960};
    const QString texts[6] = {
        QStringLiteral("Program folder:"), files::programFolder(),
        QStringLiteral("Data folder:"),    files::dataFolder(),
        QStringLiteral("Settings file:"),  settings::storeLocation(),
    };
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("Label5_%1").arg(i);
        QLabel* l = label(this, name.toLatin1().constData(), twips(600, tops[i], 1995, 255),
                          QString(), Qt::black);
        if (i % 2 == 0) {
            l->setText(texts[i]);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        } else {
            // A long path shows its end; the whole path is in the tooltip.
            l->setText(shortenedPath(texts[i], QFontMetrics(l->font()), l->width()));
            l->setToolTip(texts[i]);
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
    }

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(twips(2640, 2280, 3720, 1710));
    picture->setPixmap(typeTablePicture(picture->size()));

    auto* ok = new QToolButton(this);
    ok->setObjectName(QStringLiteral("SSCommand1"));
    ok->setText(QStringLiteral("&OK"));
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ok->setGeometry(twips(5520, 135, 690, 870));
    ok->setAutoRaise(false);
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);

    ui::current().setPointer(ui::Pointer::Arrow);
    resize(6510 / ui::kTwipsPerPixel, 4320 / ui::kTwipsPerPixel);
    ui::current().centre(this);
}

// Enter presses the one button, as in every other box of the program; a tool button is no
// dialog's default button.
void frmAbout::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace shell
