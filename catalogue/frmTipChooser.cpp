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

const ChooserSpec kSpec{"frmTipChooser", "Choose Your Trainer Tips", nav::Window::TipChooser, reqTipChooser, kindTipChooser, nav::Window::HowManyPrint, "Choose at least one Trainer Tip!", true, true};

class TipChooser : public ChooserDialog {

    Q_OBJECT
public:
    TipChooser() : ChooserDialog(kSpec)
    {
        auto* layout = new QVBoxLayout(this);

        auto* close = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Cancel"), this);
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        layout->addWidget(close, 0, Qt::AlignRight);
        finishLoad();
    }
};

}  // namespace

std::unique_ptr<QWidget> makeTipChooser() { return std::make_unique<TipChooser>(); }

#include "frmTipChooser.moc"
