#include "platform/widgets/ImageButton.h"

#include "platform/files/Folders.h"

#include <QMouseEvent>
#include <QPainter>

namespace widgets {

QPixmap shippedPicture(const QString& fileName, QSize size, const QString& caption, QColor fill)
{
    const QString path = files::findShipped(fileName);
    QPixmap picture;
    if (!path.isEmpty() && picture.load(path))
        return picture;
    QPixmap stand(size.isValid() && !size.isEmpty() ? size : QSize(1, 1));
    stand.fill(fill);
    QPainter p(&stand);
    p.setPen(QColor(0x50, 0x60, 0x70));
    // The one-pixel outline reaches one pixel past the rectangle's size, so a 95 by 56 picture
    // gets a 94 by 55 rectangle.
    p.drawRect(stand.rect().adjusted(0, 0, -1, -1));
    if (!caption.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(stand.rect(), Qt::AlignCenter | Qt::TextWordWrap, caption);
    }
    return stand;
}

ImageButton::ImageButton(const QString& name, const QString& pressedFile, const QString& releasedFile,
                         const QString& caption, QWidget* parent)
    : QLabel(parent), m_pressedFile(pressedFile), m_releasedFile(releasedFile), m_caption(caption)
{
    setObjectName(name);
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
    resize(95, 56);  // design size, so a stand-in picture is drawn to scale
    showPicture(false);
}

void ImageButton::showPicture(bool pressed)
{
    m_pressed = pressed;
    // Each picture is decoded once, the pressed one at the first press.
    QPixmap& picture = m_pictures[pressed ? 1 : 0];
    if (picture.isNull()) {
        const QSize size = this->size().isEmpty() ? QSize(95, 56) : this->size();
        picture = shippedPicture(pressed ? m_pressedFile : m_releasedFile, size, m_caption,
                                 pressed ? QColor(0x8a, 0x9b, 0xb0) : QColor(0xd8, 0xe0, 0xea));
    }
    setPixmap(picture);
}

void ImageButton::mousePressEvent(QMouseEvent* event)
{
    m_down = true;
    showPicture(true);
    event->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    showPicture(false);
    event->accept();
    // Qt sends the release to the widget that took the press even after the pointer has left it;
    // dragging off cancels the click.
    const bool over = rect().contains(event->position().toPoint());
    if (m_down && over && event->button() == Qt::LeftButton) {
        // Cleared before the signal, so a slot finds the press already over.
        m_down = false;
        emit clicked();
        return;
    }
    m_down = false;
}

}  // namespace widgets
