/*
 * Draws a push button in two steps, the style's button without its text and then the caption
 * wrapped over it, and derives its size from the wrapped caption.
 */
#include "platform/widgets/CommandButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace widgets {

namespace {
constexpr int kMargin = 6;
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

CommandButton::CommandButton(const QString& name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    // In a dialog push buttons are auto-default unless told otherwise, and Return could then press
    // one merely because it has the focus.
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize CommandButton::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // About ten characters wide; as tall as the wrapped caption needs.
    const int width = std::max(fm.averageCharWidth() * 11, fm.horizontalAdvance(QStringLiteral("Cancel")) + 2 * kMargin);
    const QRect box = fm.boundingRect(QRect(0, 0, width - 2 * kMargin, 1000), kTextFlags, text());
    return QSize(width, std::max(box.height() + 3 * kMargin, fm.height() * 3));
}

QSize CommandButton::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return QSize(fm.averageCharWidth() * 6, fm.height() + 2 * kMargin);
}

void CommandButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect area = rect().adjusted(3, kMargin, -3, -kMargin);
    p.drawItemText(area, kTextFlags, palette(), isEnabled(), caption, QPalette::ButtonText);
}

}  // namespace widgets
