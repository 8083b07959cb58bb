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

const ChooserSpec kSpec{"frmPelkStudy", "Pelk's Study Reports", nav::Window::StudyChooser, reqStudy, kindStudy, nav::Window::WhoPrint, "Choose at least one report!", true, true};

class StudyChooser : public ChooserDialog {

    Q_OBJECT
public:
    StudyChooser() : ChooserDialog(kSpec)
    {
        auto* layout = new QVBoxLayout(this);

        auto* close = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Cancel"), this);
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        layout->addWidget(close, 0, Qt::AlignRight);
        finishLoad();
    }
};

}  // namespace

std::unique_ptr<QWidget> makeStudyChooser() { return std::make_unique<StudyChooser>(); }

#include "frmPelkStudy.moc"
