#pragma once
#include "platform/ui/Ui.h"

namespace ui {

// The real thing: Qt's message boxes, input dialog, file and printer dialogs, and a modal loop.
class QtUi : public Ui {
public:
    Answer showMessage(const Message& message) override;
    void setPointer(Pointer pointer) override;
    Pointer pointer() const override { return m_pointer; }
    QSize screenSize() const override;
    std::optional<QString> openFile(const OpenFileRequest& request) override;
    QStringList installedPrinters() const override;
    void showModeless(QWidget* window) override;

protected:
    QString showInput(const QString& prompt, const QString& title, const QString& defaultText) override;
    PrinterChoice showPrinterDialog(const PrinterRequest& request) override;
    void soundBeep() override;
    void openWindow(QWidget* window) override;
    void runUntilClosed(QWidget* window) override;

private:
    Pointer m_pointer = Pointer::Default;
};

// The width a dialog needs to show `title` whole in its title bar, in pixels.
int titleRoom(const QString& title);

// Qt's name-filter text for one description and pattern list ("*.mdb" also matches "*.MDB").
QString qtNameFilter(const QString& description, const QString& patterns);

}  // namespace ui
