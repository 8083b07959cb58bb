#pragma once
// The windows' command buttons: a push button whose caption wraps onto several lines when the
// button is narrow, keeping its access key.

#include <QPushButton>

namespace widgets {

class CommandButton : public QPushButton {

    Q_OBJECT
public:
    CommandButton(const QString& name, const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace widgets
