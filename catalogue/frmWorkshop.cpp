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

const ChooserSpec kSpec{"frmWorkshop", "Workshop Choices", nav::Window::WorkshopChooser, reqWorkshopChooser, kindWorkshopChooser, nav::Window::HowManyPrint, "Choose at least one item!", false, false};

class WorkshopChooser : public ChooserDialog {

    Q_OBJECT
public:
    WorkshopChooser() : ChooserDialog(kSpec)
    {
        auto* layout = new QVBoxLayout(this);
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("SSTab1"));
        m_tabs->addTab(new QWidget, QStringLiteral("EI Exercises"));
        layout->addWidget(m_tabs);
        auto* close = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Cancel"), this);
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        layout->addWidget(close, 0, Qt::AlignRight);
        finishLoad();
    }
    void activate() override { m_tabs->setFocus(); }

private:
    QTabWidget* m_tabs = nullptr;
};

}  // namespace

std::unique_ptr<QWidget> makeWorkshopChooser() { return std::make_unique<WorkshopChooser>(); }

#include "frmWorkshop.moc"
