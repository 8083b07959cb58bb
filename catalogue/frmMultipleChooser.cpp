#include "catalogue/Choosers.h"

#include "catalogue/ChooserDialog.h"
#include "platform/widgets/CommandButton.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

// Stand-in until its boxes are built: it loads as a chooser and closes.

namespace {

const ChooserSpec kSpec{"frmMultipleChooser", "Choose Reports to Print", nav::Window::MultipleChooser, reqReportChooser, kindReportChooser, nav::Window::WhoPrint, "Choose at least one report!", true, true};

class MultipleChooser : public ChooserDialog {

    Q_OBJECT
public:
    MultipleChooser() : ChooserDialog(kSpec)
    {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"numCutoff", "numUser"}) {
            auto* edit = new QLineEdit(QString::number(gCutOff), this);
            edit->setObjectName(QLatin1String(name));
            layout->addWidget(edit);
        }
        auto* close = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Cancel"), this);
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        layout->addWidget(close, 0, Qt::AlignRight);
        finishLoad();
    }
};

}  // namespace

std::unique_ptr<QWidget> makeMultipleChooser() { return std::make_unique<MultipleChooser>(); }

#include "frmMultipleChooser.moc"
