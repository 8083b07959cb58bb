/*
 * Builds a small notice dialog and hands it to the caller, who owns it. The button, Escape and the
 * title bar all end in the same hide event, where the report number is reset.
 */
#include "printing/PrintingWindows.h"

#include "session/PrintRequest.h"
#include "platform/ui/Ui.h"

#include <QDialog>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stand-in until report printing is built: says so; closing it ends the request as the real
// dialog does.
class HowManyPrintStandIn : public QDialog {
    Q_OBJECT
public:
    HowManyPrintStandIn()
    {
        setObjectName(QStringLiteral("frmHowManyPrint"));
        setWindowTitle(QStringLiteral("Printing Options"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Printing is not available in this build yet.")));
        auto* close = new QPushButton(QStringLiteral("Close"));
        close->setObjectName(QStringLiteral("cmdClose"));
        // Qt makes the buttons of a dialog auto-default; turned off so that Enter does not press
        // Close.
        close->setAutoDefault(false);
        layout->addWidget(close, 0, Qt::AlignRight);
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        ui::current().setPointer(ui::Pointer::Arrow);
        adjustSize();
        ui::current().centre(this);
    }

protected:
    void hideEvent(QHideEvent* event) override
    {
        // Spontaneous hides come from the window system, as when the window is minimised; the
        // dialog is still open then, so the number must stay.
        if (!event->spontaneous())
            gReportNumber = 0;
        QDialog::hideEvent(event);
    }
};

}  // namespace

std::unique_ptr<QWidget> makeHowManyPrintWindow()
{
    return std::make_unique<HowManyPrintStandIn>();
}

#include "PrintingWindows.moc"
