#pragma once
// A picture that works as a button: the pressed picture while a mouse button is down, the
// released picture after, and clicked() when the press ends over it.

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <array>

namespace widgets {

class ImageButton : public QLabel {
    Q_OBJECT
public:
    // The pictures are files of the program folder; `caption` labels the stand-in picture drawn
    // when a file is missing.
    ImageButton(const QString& name, const QString& pressedFile, const QString& releasedFile,
                const QString& caption, QWidget* parent = nullptr);

    QString pressedFile() const { return m_pressedFile; }
    QString releasedFile() const { return m_releasedFile; }
    bool showsPressedPicture() const { return m_pressed; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showPicture(bool pressed);

    QString m_pressedFile;
    QString m_releasedFile;
    QString m_caption;
    std::array<QPixmap, 2> m_pictures;  // released, pressed
    bool m_pressed = false;
    bool m_down = false;
};

// A picture of the program folder; when it is missing or unreadable, a plain stand-in of the given
// size (with the caption, if any) so that the window still works.
QPixmap shippedPicture(const QString& fileName, QSize placeholderSize, const QString& caption = {},
                       QColor placeholderFill = QColor(0xd8, 0xe0, 0xea));

}  // namespace widgets
