#include "catalogue/Choosers.h"

#include "catalogue/ChooserDialog.h"
#include "printing/WorkshopChooserTable.h"
#include "session/PrintRequest.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace catalogue {

// "Workshop Choices": 78 workshop items on ten tabs. Each box ticks one item by its number in the
// workshop batch, not its place on the screen, so the shared table keeps both.

namespace {

const ChooserSpec kSpec{"frmWorkshop", "Workshop Choices", session::Window::WorkshopChooser,
                        session::RequestSource::WorkshopChooser, session::Window::HowManyPrint,
                        "Choose at least one item!", false};

// Ten tabs do not fit side by side above a page of readable width, so the tabs stand on the left,
// one under the other, with their captions written across as usual.
class TabsAcross : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_TabBarTab)
            s.transpose();
        return s;
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_TabBarTabLabel) {
            if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
                QStyleOptionTab across(*tab);
                across.shape = QTabBar::RoundedNorth;
                QProxyStyle::drawControl(element, &across, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

class frmWorkshop : public ChooserDialog {

    Q_OBJECT
public:
    frmWorkshop() : ChooserDialog(kSpec)
    {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("SSTab1"));
        m_tabs->setTabPosition(QTabWidget::West);
        // Owned by the window, so that it outlives the tab bar that uses it.
        auto* across = new TabsAcross;
        across->setParent(this);
        m_tabs->tabBar()->setStyle(across);
        const std::vector<const printing::WorkshopChoice*> choices = printing::workshopWindowOrder();
        const std::vector<printing::WorkshopTab>& tabs = printing::workshopTabs();
        for (size_t t = 0; t < tabs.size(); ++t)
            m_tabs->addTab(makePage(tabs[t], int(t), choices), QString::fromUtf8(tabs[t].caption));
        m_tabs->setCurrentIndex(0);

        auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
        ok->setObjectName(QStringLiteral("OKButton"));
        auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("CancelButton"));
        connect(ok, &QPushButton::clicked, this, &frmWorkshop::ok);
        // Cancel leaves the flags and the request as they were.
        connect(cancel, &QPushButton::clicked, this, &QDialog::close);

        auto* buttons = new QVBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addStretch();
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(m_tabs, 1);
        layout->addLayout(buttons);
        finishLoad();
    }

    void activate() override { m_tabs->setFocus(); }

private:
    QWidget* makePage(const printing::WorkshopTab& tab, int index,
                      const std::vector<const printing::WorkshopChoice*>& choices)
    {
        auto* page = new QWidget;
        QBoxLayout* column = new QVBoxLayout(page);
        QBoxLayout* boxes = column;
        if (tab.inOneRow) {
            boxes = new QHBoxLayout;
            column->addLayout(boxes);
        }
        for (const printing::WorkshopChoice* b : choices) {
            if (b->tab != index)
                continue;
            auto* box = new QCheckBox(QString::fromUtf8(b->caption), page);
            box->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(tab.array)).arg(b->element));
            boxes->addWidget(box);
            m_boxes.push_back({box, b->flag});
        }
        if (tab.inOneRow)
            boxes->addStretch();
        column->addStretch();
        return page;
    }

    void ok()
    {
        session::PrintRequest request = startRequest();
        for (const auto& [box, flag] : m_boxes)
            request.ticked.workshopItems.set(flag, box->isChecked());
        handOver(request);
    }

    QTabWidget* m_tabs = nullptr;
    std::vector<std::pair<QCheckBox*, int>> m_boxes;
};

}  // namespace

std::unique_ptr<QWidget> makeWorkshopChooser() { return std::make_unique<frmWorkshop>(); }

}  // namespace catalogue

#include "frmWorkshop.moc"
