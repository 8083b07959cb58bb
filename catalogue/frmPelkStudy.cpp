/*
 * Builds a check box for each row of the study table and turns the ticks into a print request. The
 * boxes are kept in table order, so a box's index is also its table row. OK takes a request from
 * the base class with startRequest(), writes a flag for every box and passes the result to
 * handOver(); Cancel closes without touching a request. The class is local to this source, so
 * callers get the window as a plain QWidget from makeStudyChooser().
 */
#include "catalogue/Choosers.h"

#include "catalogue/ChooserDialog.h"
#include "platform/widgets/CommandButton.h"
#include "printing/StudyChooserTable.h"
#include "session/PrintRequest.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace catalogue {

// The study reports chooser: four boxes, one report each, printed for the scope that the
// whom-to-print dialog asks for.

namespace {

const ChooserSpec kSpec{"frmPelkStudy", "Pelk's Study Reports", session::Window::StudyChooser,
                        session::RequestSource::Study, session::Window::WhoPrint, "Choose at least one report!", true};

using printing::ChooserStudy;

class frmPelkStudy : public ChooserDialog {

    Q_OBJECT
public:
    frmPelkStudy() : ChooserDialog(kSpec)
    {
        auto* boxes = new QVBoxLayout;
        for (const ChooserStudy& b : printing::studyChooserTable()) {
            auto* box = new QCheckBox(QString::fromUtf8(b.caption), this);
            box->setObjectName(QLatin1String(b.box));
            boxes->addWidget(box);
            m_boxes.append(box);
        }
        boxes->addStretch();

        auto* ok = new widgets::CommandButton(QStringLiteral("OKButton"), QStringLiteral("OK"), this);
        auto* cancel = new widgets::CommandButton(QStringLiteral("CancelButton"), QStringLiteral("Cancel"), this);
        ok->setDefault(true);
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {static_cast<QPushButton*>(ok), static_cast<QPushButton*>(cancel)}) {
            b->setFixedWidth(80);
            buttons->addWidget(b);
        }
        buttons->addStretch();

        auto* layout = new QHBoxLayout(this);
        layout->addLayout(boxes, 1);
        layout->addSpacing(16);
        layout->addLayout(buttons);

        connect(ok, &QPushButton::clicked, this, [this] {
            session::PrintRequest request = startRequest();
            // Box i belongs to table row i, so the third box sets the item of row 2. Unticked
            // boxes are written too, which clears their flags whatever startRequest() put there.
            for (int i = 0; i < m_boxes.size(); ++i)
                request.ticked.study.set(printing::studyChooserTable()[size_t(i)].item, m_boxes[i]->isChecked());
            handOver(request);
        });
        connect(cancel, &QPushButton::clicked, this, [this] { close(); });
        // Called last, when boxes, buttons and layout are all in place.
        finishLoad();
    }

private:
    QList<QCheckBox*> m_boxes;  // in the order of the table
};

}  // namespace

std::unique_ptr<QWidget> makeStudyChooser() { return std::make_unique<frmPelkStudy>(); }

}  // namespace catalogue

#include "frmPelkStudy.moc"
