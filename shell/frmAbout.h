#pragma once
// The about box: the program's name and version, a notice, and where its files are.

#include <QDialog>

namespace shell {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace shell
