#include "catalogue/Choosers.h"

#include "catalogue/ChooserDialog.h"
#include "platform/widgets/CommandButton.h"
#include "session/PrintRequest.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const ChooserSpec kSpec{"frmTipChooser", "Choose Your Trainer Tips", nav::Window::TipChooser, reqTipChooser,
                        nav::Window::HowManyPrint, "Choose at least one Trainer Tip!", true};

struct TipBox {
    const char* name;
    const char* caption;
    int flag;  // index of gTipFlags; 0 for the select-all box, which has none
    bool member;  // indented under the select-all box
};

// Left column, then right column, each from the top. The flag index is not always the number in
// the box's name: the boxes were added over time and the names kept.
const TipBox kLeft[] = {
    {"Check1", "&Administering the MBTI", 1, false},
    {"Check2", "&Ethical Considerations", 2, false},
    {"Check3", "&Group and Modal Type Considerations", 3, false},
    {"Check4", "Arc&hiving Your Data With ZARU", 4, false},
    {"Check5", "&Large Group Considerations", 5, false},
    {"Check7", "&Materials List", 7, false},
    {"Check8", "All &Non-Diverse Groups (Typologically)", 0, false},
    {"Check9", "&Dealing with Non-Diverse Groups", 9, true},
    {"Check10", "An E&xercise for Non-Diverse Groups", 10, true},
    {"Check11", "&Organizing and Analyzing Your Data", 11, false},
};
const TipBox kRight[] = {
    {"Check12", "Contracting &Questions to Ask", 12, false},
    {"Check13", "&Room Set-Up", 13, false},
    {"Check14", "&Conducting Workshops/Exercises", 14, false},
    {"chkStartSN", "Starting w&ith S/N", 18, false},
    {"Check15", "&Selecting Groups for Exercises", 15, false},
    {"Check16", "S&toring Your Scored Data", 16, false},
    {"Check17", "&Working With Two Trainers", 17, false},
    {"Check6", "Matc&hing Your Type With Your Client's", 6, false},
    {"Check18", "What's New With &Form M?", 19, false},
    {"Check19", "Type Concepts Introduction", 20, false},
    {"Check29", "&Introductory Workshop Memo", 21, false},
};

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
        for (const auto& column : {std::make_pair(std::begin(kLeft), std::end(kLeft)),
                                   std::make_pair(std::begin(kRight), std::end(kRight))}) {
            auto* boxes = new QVBoxLayout;
            for (const TipBox* t = column.first; t != column.second; ++t) {
                auto* box = new QCheckBox(QString::fromUtf8(t->caption), frame);
                box->setObjectName(QLatin1String(t->name));
                if (t->member) {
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
                if (t->flag == 0)
                    all = box;
                else
                    m_boxes.append({box, t->flag});
            }
            boxes->addStretch(1);
            columns->addLayout(boxes);
        }
        linkSelectAll(all, members);

        auto* cancel = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Cancel"), this);
        auto* ok = new CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&OK"), this);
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
    void ok()
    {
        PrintRequest request = startRequest();
        for (const auto& [box, flag] : m_boxes)
            request.flags.gTipFlags[size_t(flag)] = take(box);
        handOver(request);
    }

    QList<std::pair<QCheckBox*, int>> m_boxes;  // every box with a flag
};

}  // namespace

std::unique_ptr<QWidget> makeTipChooser() { return std::make_unique<frmTipChooser>(); }

#include "frmTipChooser.moc"
