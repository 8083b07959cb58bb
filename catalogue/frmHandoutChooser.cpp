#include "catalogue/Choosers.h"

#include "catalogue/ChooserDialog.h"
#include "platform/text/Copies.h"
#include "platform/widgets/CommandButton.h"
#include "reportengine/DataViews.h"
#include "session/PrintRequest.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// "Additional Handouts": handouts printed without choosing whom for, and the generic profiles of
// the types picked in its lower panel, each type with its own number of copies.

namespace {

const ChooserSpec kSpec{"frmHandoutChooser", "Additional Handouts", nav::Window::HandoutChooser, reqHandoutChooser,
                        nav::Window::HowManyPrint, "Choose at least one handout!", false};

struct Box {
    const char* name;
    const char* caption;
    int flag;  // element of gHandoutFlags; -1: a select-all box with no flag of its own
};

// The upper part, column by column. A select-all box is followed by its members; `row` members
// stand side by side under it.
struct Group {
    Group(Box lead) : lead(lead) {}
    Group(Box lead, std::vector<Box> members, bool row = false) : lead(lead), members(std::move(members)), row(row) {}
    Box lead;
    std::vector<Box> members;
    bool row = false;
};

const std::vector<std::vector<Group>>& handoutColumns()
{
    static const std::vector<std::vector<Group>> columns{
        {
            {{"Check24", "&History of the MBTI", 4}},
            {{"chkTimeline", "MBTI Time&line", 40}},
            {{"Check39", "&Current MBTI Forms", 42}},
            {{"Check13", "All &Preference Highlights", -1},
             {{"Check9", "E/I", 12}, {"Check12", "S/N", 13}, {"Check8", "T/F", 14}, {"Check7", "J/P", 15}},
             true},
            {{"Check36", "&Understanding Your Scores", 36}},
            {{"chkProblemOrder", "Problem Sol&ving Preferences", 7}},
            {{"Check37", "Functio&ns and Problem Solving", 41}},
            {{"Check18", "Types Und&er Stress", 49}},
            {{"chkStressIntro", "&Stress Introduction", 50}},
            {{"Check16", "Wo&rkshop Evaluation Form", 27}},
        },
        {
            {{"chkMirror", "Typolo&gical Mirror Handout", 56}},
            {{"Check19", "Ten Co&mmandments", 24}},
            {{"Check3", "All &Temperament Handouts", -1},
             {{"Check27", "Learning Style", 19},
              {"Check25", "Leadership Style", 21},
              {"Check26", "Teaching Style", 20},
              {"Check28", "Temperament Stick Figures", 18},
              {"Check17", "Temperament Pictures ZNQ-VJ", 65},
              {"Check23", "High Performing Teams", 22}}},
            {{"Check2", "Si&xteen Types and Teamwork", 48}},
            {{"Check38", "The &Basic Three", 38}},
            {{"Check11", "Fi&ve Steps to Resolving Conflict", 25}},
        },
        {
            {{"chkJPStrengths", "&J/P Strengths and Weaknesses", 37}},
            {{"Check6", "B&lank Report Form", 51}},
            {{"Check14", "Blan&k Type Table", 23}},
            {{"Check15", "Type Table - &User Inputs Numbers", 64}},
            {{"chk41", "Type and &Communication Handout", 66}},
            {{"chkTeamTypeAnalysis", "Team Type Anal&ysis Worksheet", 67}},
            {{"chkTypeTableAnalysis", "Type Table &Analysis Worksheet", 68}},
            {{"chkDecisionMakingHandout", "Decision Ma&king Handout", 69}},
            {{"chkChangeInitiativeActionPlan", "Change &Initiative Action Plan", 70}},
            {{"chkRelationshipActionPlan", "&Relationship Action Plan", 71}},
            {{"chkTeamBuildingActionPlan", "&Team Building Action Plan", 72}},
        },
    };
    return columns;
}

// The generic profiles: column head, then its "All" and "Individual" boxes.
struct ProfileColumn {
    const char* head;
    Box all;
    Box individual;
};
constexpr ProfileColumn kProfiles[] = {
    {"Quorra", {"Check34", "All", 34}, {"chkGenericTypes", "Individual", 52}},
    {"Quorra at Work", {"Check35", "All", 35}, {"Check22", "Individual", 53}},
    {"Velmora", {"Check33", "All", 33}, {"Check40", "Individual", 54}},
    {"Types Under Stress", {"Check5", "All", 62}, {"Check10", "Individual", 63}},
};

// The generic temperament profiles: "All" has a flag of its own and also ticks the four. Their
// array is named Check4_<i>, since "Check40" is already the Velmora "Individual" box.
constexpr Box kTemperamentAll{"Check1", "All", 57};
constexpr Box kTemperaments[] = {
    {"Check4_0", "NF", 58}, {"Check4_1", "NT", 59}, {"Check4_2", "SJ", 60}, {"Check4_3", "SP", 61}};

QLabel* heading(const QString& text, qreal points, bool underline, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setUnderline(underline);
    if (points > 0)
        f.setPointSizeF(points);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

class frmHandoutChooser : public ChooserDialog {

    Q_OBJECT
public:
    frmHandoutChooser() : ChooserDialog(kSpec)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buildHandouts());
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line1"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->addWidget(line);
        layout->addLayout(buildProfiles());

        // Load: no type picked.
        setTypes(false);
        finishLoad();
    }

private:
    QCheckBox* addBox(const Box& b, bool bold)
    {
        auto* box = new QCheckBox(QString::fromUtf8(b.caption), this);
        box->setObjectName(QLatin1String(b.name));
        if (bold) {
            QFont f = box->font();
            f.setBold(true);
            box->setFont(f);
        }
        if (b.flag >= 0)
            m_flagBoxes.append({box, b.flag});
        return box;
    }

    QLayout* buildHandouts()
    {
        auto* upper = new QHBoxLayout;
        for (const std::vector<Group>& column : handoutColumns()) {
            auto* col = new QVBoxLayout;
            col->setSpacing(2);
            for (const Group& g : column) {
                QCheckBox* lead = addBox(g.lead, true);
                col->addWidget(lead);
                if (g.members.empty())
                    continue;
                QList<QCheckBox*> members;
                QBoxLayout* under = g.row ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
                under->setContentsMargins(20, 0, 0, 0);
                under->setSpacing(g.row ? 12 : 2);
                for (const Box& m : g.members) {
                    QCheckBox* box = addBox(m, false);
                    members.append(box);
                    under->addWidget(box);
                }
                if (g.row)
                    under->addStretch();
                col->addLayout(under);
                linkSelectAll(lead, members);
            }
            col->addStretch();
            upper->addLayout(col);
            upper->addSpacing(8);
        }
        auto* buttons = new QVBoxLayout;
        auto* okButton = new CommandButton(QStringLiteral("SSCommand2"), QStringLiteral("&OK"), this);
        auto* cancel = new CommandButton(QStringLiteral("SSCommand1"), QStringLiteral("&Cancel"), this);
        okButton->setDefault(true);
        connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::close);
        // Side by side, neither narrower than its caption.
        for (QPushButton* b : {static_cast<QPushButton*>(okButton), static_cast<QPushButton*>(cancel)})
            b->setMinimumWidth(b->sizeHint().width());
        auto* pair = new QHBoxLayout;
        pair->addWidget(okButton);
        pair->addWidget(cancel);
        buttons->addLayout(pair);
        buttons->addStretch();
        upper->addLayout(buttons);
        return upper;
    }

    QLayout* buildProfiles()
    {
        auto* lower = new QGridLayout;
        lower->setVerticalSpacing(2);
        lower->addWidget(heading(QStringLiteral("Generic Profiles"), 12, true, this), 0, 0, 1, 5);
        for (int c = 0; c < 4; ++c) {
            const ProfileColumn& p = kProfiles[c];
            lower->addWidget(heading(QString::fromUtf8(p.head), 0, true, this), 1, c + 1);
            auto* pair = new QHBoxLayout;
            pair->addWidget(addBox(p.all, false));
            pair->addWidget(addBox(p.individual, false));
            pair->addStretch();
            lower->addLayout(pair, 2, c + 1, Qt::AlignHCenter);
        }
        lower->setRowMinimumHeight(3, 6);

        // Four columns of four types, each with its copy box on its left.
        const QStringList& types = reportengine::typeOrder();
        for (int i = 0; i < 16; ++i) {
            auto* copies = new QLineEdit(QStringLiteral("1"), this);
            copies->setObjectName(QStringLiteral("sitxEdit1%1").arg(i + 1));
            copies->setAlignment(Qt::AlignRight);
            copies->setFixedWidth(copies->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
            copies->setToolTip(QStringLiteral("Copies of %1").arg(types.at(i)));
            copies->setAccessibleName(copies->toolTip());
            auto* type = new QCheckBox(types.at(i), this);
            type->setObjectName(QStringLiteral("chkType%1").arg(i));
            m_types[i] = type;
            m_copies[i] = copies;
            auto* cell = new QHBoxLayout;
            cell->addWidget(copies);
            cell->addWidget(type);
            cell->addStretch();
            lower->addLayout(cell, 4 + i % 4, 1 + i / 4, Qt::AlignHCenter);
        }
        auto* clear = new CommandButton(QStringLiteral("Command1"), QStringLiteral("C&lear Types"), this);
        auto* all = new CommandButton(QStringLiteral("Command2"), QStringLiteral("&All Types"), this);
        connect(clear, &QPushButton::clicked, this, [this] { setTypes(false); });
        connect(all, &QPushButton::clicked, this, [this] { setTypes(true); });
        auto* typeButtons = new QVBoxLayout;
        typeButtons->addWidget(clear);
        typeButtons->addWidget(all);
        lower->addLayout(typeButtons, 4, 0, 4, 1, Qt::AlignVCenter);

        lower->setRowMinimumHeight(8, 8);
        auto* temperaments = new QVBoxLayout;
        temperaments->addWidget(heading(QStringLiteral("Generic Temperament Profiles"), 9.75, false, this));
        auto* row = new QHBoxLayout;
        QCheckBox* allTemperaments = addBox(kTemperamentAll, false);
        row->addWidget(allTemperaments);
        QList<QCheckBox*> members;
        for (const Box& t : kTemperaments) {
            members.append(addBox(t, false));
            row->addWidget(members.last());
        }
        row->addStretch();
        temperaments->addLayout(row);
        linkSelectAll(allTemperaments, members);
        lower->addLayout(temperaments, 9, 0, 1, 3, Qt::AlignLeft);
        return lower;
    }

    // "C&lear Types" and "&All Types" (and the load): the sixteen boxes and their picks.
    void setTypes(bool picked)
    {
        for (int i = 0; i < 16; ++i) {
            m_types[i]->setChecked(picked);
        }
    }

    void ok()
    {
        // Copy counts first: a box that holds no usable count is named, and nothing is taken.
        int counts[16];
        for (int i = 0; i < 16; ++i) {
            const std::optional<int> n = text::copiesFromText(m_copies[i]->text());
            if (!n) {
                ui::current().message(QStringLiteral("Type the number of copies for %1 as a whole number from 1 to 999.")
                                          .arg(m_types[i]->text()),
                                      ui::Buttons::Ok, ui::Icon::Exclamation);
                m_copies[i]->setFocus();
                m_copies[i]->selectAll();
                return;
            }
            counts[i] = *n;
        }
        PrintRequest request = startRequest();
        TickedItems& ticked = request.ticked;
        for (int i = 0; i < 16; ++i) {
            ticked.typePicks.set(i, m_types[i]->isChecked());
            ticked.typeCopies[size_t(i)] = qint16(counts[i]);
        }
        for (const auto& [box, flag] : m_flagBoxes)
            ticked.handouts.set(flag, box->isChecked());
        handOver(request);
    }

    QList<QPair<QCheckBox*, int>> m_flagBoxes;
    QCheckBox* m_types[16] = {};
    QLineEdit* m_copies[16] = {};
};

}  // namespace

std::unique_ptr<QWidget> makeHandoutChooser() { return std::make_unique<frmHandoutChooser>(); }

#include "frmHandoutChooser.moc"
