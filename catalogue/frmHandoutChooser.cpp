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

const ChooserSpec kSpec{"frmHandoutChooser", "Additional Handouts", nav::Window::HandoutChooser, reqHandoutChooser, kindHandoutChooser, nav::Window::HowManyPrint, "Choose at least one handout!", false, true};

class HandoutChooser : public ChooserDialog {

    Q_OBJECT
public:
    HandoutChooser() : ChooserDialog(kSpec)
    {
        auto* layout = new QVBoxLayout(this);
        static const char* const types[16] = {"ENFJ", "ENFP", "ENTJ", "ENTP", "ESFJ", "ESFP", "ESTJ", "ESTP",
                                              "INFJ", "INFP", "INTJ", "INTP", "ISFJ", "ISFP", "ISTJ", "ISTP"};
        auto* grid = new QGridLayout;
        for (int i = 0; i < 16; ++i) {
            auto* box = new QCheckBox(QLatin1String(types[i]), this);
            box->setObjectName(QStringLiteral("chkType%1").arg(i));
            grid->addWidget(box, i % 4, i / 4);
        }
        layout->addLayout(grid);
        auto* close = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Cancel"), this);
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        layout->addWidget(close, 0, Qt::AlignRight);
        finishLoad();
    }
};

}  // namespace

std::unique_ptr<QWidget> makeHandoutChooser() { return std::make_unique<HandoutChooser>(); }

#include "frmHandoutChooser.moc"
