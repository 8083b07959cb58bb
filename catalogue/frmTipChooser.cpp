/*
 * Lays out the trainer tip boxes in columns from a shared table and turns the ticks into a print
 * request. The constructor sorts each box by its table row: a tip number of 0 makes it the
 * select-all box, any other number pairs it with a flag in m_boxes. linkSelectAll() in the base
 * class then ties the select-all box to its members. On OK, ok() fills a request from
 * startRequest() and gives it to handOver().
 */
#include "catalogue/Choosers.h"

#include "catalogue/ChooserDialog.h"
#include "platform/widgets/CommandButton.h"
#include "printing/TipChooserTable.h"
#include "session/PrintRequest.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace catalogue {

namespace {

const ChooserSpec kSpec{"frmTipChooser", "Choose Your Trainer Tips", session::Window::TipChooser,
                        session::RequestSource::TipChooser, session::Window::HowManyPrint,
                        "Choose at least one Trainer Tip!", true};

using printing::ChooserTip;

class frmTipChooser : public ChooserDialog {

    Q_OBJECT
public:
    frmTipChooser() : ChooserDialog(kSpec)
    {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Frame1"));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* columns = new QHBoxLayout(frame);
        QCheckBox* all = nullptr;
        QList<QCheckBox*> members;
        auto* boxes = new QVBoxLayout;
        bool right = false;
        for (const ChooserTip& t : printing::tipChooserTable()) {
            // A change of side closes the current column and begins the next. The table must
            // therefore list all left rows before the right ones; a row out of place would open a
            // further column.
            if (t.rightColumn != right) {
                boxes->addStretch(1);
                columns->addLayout(boxes);
                boxes = new QVBoxLayout;
                right = t.rightColumn;
            }
            auto* box = new QCheckBox(QString::fromUtf8(t.caption), frame);
            box->setObjectName(QLatin1String(t.box));
            if (t.member) {
                // Indented under its select-all box, in the normal weight.
                auto* indented = new QHBoxLayout;
                indented->addSpacing(20);
                indented->addWidget(box);
                boxes->addLayout(indented);
                members << box;
            } else {
                QFont f = box->font();
                f.setBold(true);
                box->setFont(f);
                boxes->addWidget(box);
            }
            // The select-all box stands for no tip, so it stays out of m_boxes and never reaches
            // the request.
            if (t.tip == 0)
                all = box;
            else
                m_boxes.append({box, t.tip});
        }
        boxes->addStretch(1);
        columns->addLayout(boxes);
        // Waits until the loop is over, because members may come anywhere in the table.
        linkSelectAll(all, members);

        auto* cancel = new widgets::CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Cancel"), this);
        auto* ok = new widgets::CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&OK"), this);
        for (QPushButton* b : {cancel, ok})
            b->setFixedSize(ui::twipsToPixels(1215, 495));
        ok->setDefault(true);
        connect(cancel, &QPushButton::clicked, this, &QDialog::close);
        connect(ok, &QPushButton::clicked, this, &frmTipChooser::ok);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        buttons->addStretch(1);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(frame);
        layout->addLayout(buttons);
        finishLoad();
    }

private:
    // Writes every flag, ticked or not, so the request matches the window exactly. Only single
    // tips are recorded; the select-all box counts through its members.
    void ok()
    {
        session::PrintRequest request = startRequest();
        for (const auto& [box, flag] : m_boxes)
            request.ticked.tips.set(flag, box->isChecked());
        handOver(request);
    }

    QList<std::pair<QCheckBox*, int>> m_boxes;  // every box with a flag
};

}  // namespace

std::unique_ptr<QWidget> makeTipChooser() { return std::make_unique<frmTipChooser>(); }

}  // namespace catalogue

#include "frmTipChooser.moc"
