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
    PrinterChoice choosePrinter(const PrinterRequest& request) override;
    void showModeless(QWidget* window) override;

protected:
    QString showInput(const QString& prompt, const QString& title, const QString& defaultText) override;
    void soundBeep() override;
    void openWindow(QWidget* window) override;
    void runUntilClosed(QWidget* window) override;

private:
    Pointer m_pointer = Pointer::Default;
};

// Qt's name-filter text for one description and pattern list ("*.mdb" also matches "*.MDB").
QString qtNameFilter(const QString& description, const QString& patterns);

}  // namespace ui
