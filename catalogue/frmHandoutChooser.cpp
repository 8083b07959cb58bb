/*
 * Shows check boxes built from the rows of handoutWindowOrder and turns the ticked ones into a
 * print request. The constructor builds the upper part from leads and their members, then the
 * lower part with profile boxes, types and copy counts. On the way addBox pairs each box that has
 * a flag with its table row. When OK is pressed, those pairs are read first, because they decide
 * whether the copy counts matter; then the types are checked and stored, and the request is handed
 * over.
 */
#include "catalogue/Choosers.h"

#include "catalogue/ChooserDialog.h"
#include "platform/text/Copies.h"
#include "platform/widgets/CommandButton.h"
#include "printing/HandoutChooserTable.h"
#include "reportengine/DataViews.h"
#include "session/PrintRequest.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using widgets::CommandButton;

namespace catalogue {

// "Additional Handouts": handouts printed without choosing whom for, and the generic profiles of
// the types picked in its lower panel, each type with its own number of copies. Its handout boxes
// and the flags they write come from the table the handouts batch runs from.

namespace {

const ChooserSpec kSpec{"frmHandoutChooser", "Additional Handouts", session::Window::HandoutChooser,
                        session::RequestSource::HandoutChooser, session::Window::HowManyPrint,
                        "Choose at least one handout!", false};

using printing::HandoutItem;
using printing::HandoutStand;

// A lead of the upper part and the members it selects, if any.
struct Group {
    // Points to a row of the handout table, as the members do; the group owns none of them.
    const HandoutItem* lead;
    std::vector<const HandoutItem*> members;
    // Members stand in one row beside each other instead of one below the other.
    bool beside = false;
};

// A size of 0 points keeps the default font size, as the profile column heads do.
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
    // The order matters: setTypes goes through m_types, whose pointers are null until
    // buildProfiles has filled them.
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
    // The leads of one column of the upper part, top first, each with the members after it.
    std::vector<Group> groupsOf(int column) const
    {
        std::vector<Group> groups;
        // Relies on the order of m_window: a member joins the latest lead of its own column, so
        // each column must have a lead before its first member, or back() would be called on an
        // empty vector. Rows of other kinds are passed over here and picked up by buildProfiles.
        for (const HandoutItem* h : m_window) {
            if (h->column != column)
                continue;
            if (h->stand == HandoutStand::Lead) {
                groups.push_back({h, {}});
            } else if (h->stand == HandoutStand::Member || h->stand == HandoutStand::MemberBeside) {
                groups.back().members.push_back(h);
                // Overwritten by each member, so the last one decides how the whole group is laid
                // out.
                groups.back().beside = h->stand == HandoutStand::MemberBeside;
            }
        }
        return groups;
    }

    // Finds the first row with this stand in this column. A table without one ends the program
    // through qFatal while the window is being built, so a changed table must keep the rows that
    // buildProfiles asks for.
    const HandoutItem& item(HandoutStand stand, int column) const
    {
        for (const HandoutItem* h : m_window)
            if (h->stand == stand && h->column == column)
                return *h;
        qFatal("frmHandoutChooser: no box stands at %d in column %d", int(stand), column);
    }

    QCheckBox* addBox(const HandoutItem& h)
    {
        auto* box = new QCheckBox(QString::fromUtf8(h.caption), this);
        box->setObjectName(QLatin1String(h.box));
        if (h.stand == HandoutStand::Lead) {
            QFont f = box->font();
            f.setBold(true);
            box->setFont(f);
        }
        // A negative flag means the box has no place of its own in the request: it is shown, but
        // ok never reads it. The stored address is that of the table row, so h must not be a
        // temporary.
        if (h.flag >= 0)
            m_flagBoxes.append({box, &h});
        return box;
    }

    // Builds the three columns of handouts and, to their right, the OK and Cancel buttons. The
    // returned layout has no parent yet; the constructor adds it to the window.
    QLayout* buildHandouts()
    {
        auto* upper = new QHBoxLayout;
        for (int c = 0; c < kUpperColumns; ++c) {
            auto* col = new QVBoxLayout;
            col->setSpacing(2);
            for (const Group& g : groupsOf(c)) {
                QCheckBox* lead = addBox(*g.lead);
                col->addWidget(lead);
                // A lead without members is an ordinary box, with nothing to indent and nothing to
                // link.
                if (g.members.empty())
                    continue;
                QList<QCheckBox*> members;
                // The cast gives both branches of the conditional a common pointer type; without
                // it the two layout classes would not convert to each other.
                QBoxLayout* under = g.beside ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
                under->setContentsMargins(20, 0, 0, 0);
                under->setSpacing(g.beside ? 12 : 2);
                for (const HandoutItem* m : g.members) {
                    QCheckBox* box = addBox(*m);
                    members.append(box);
                    under->addWidget(box);
                }
                if (g.beside)
                    under->addStretch();
                col->addLayout(under);
                // Linked only here, once the list holds all members of the group.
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

    // Grid rows: 0 title, 1 column heads, 2 the profile boxes, 3 a gap, 4 to 7 the types, 8 a gap,
    // 9 the temperaments. Column 0 is left to the type buttons, which is why the profile columns
    // start at 1.
    QLayout* buildProfiles()
    {
        auto* lower = new QGridLayout;
        lower->setVerticalSpacing(2);
        lower->addWidget(heading(QStringLiteral("Generic Profiles"), 12, true, this), 0, 0, 1, 5);
        for (int c = 0; c < printing::kHandoutProfileColumns; ++c) {
            lower->addWidget(heading(QString::fromUtf8(printing::handoutProfileHead(c)), 0, true, this), 1, c + 1);
            auto* pair = new QHBoxLayout;
            pair->addWidget(addBox(item(HandoutStand::ProfileAll, c)));
            pair->addWidget(addBox(item(HandoutStand::ProfileIndividual, c)));
            pair->addStretch();
            lower->addLayout(pair, 2, c + 1, Qt::AlignHCenter);
        }
        lower->setRowMinimumHeight(3, 6);

        // Four columns of four types, each with its copy box on its left.
        const QStringList& types = reportengine::typeOrder();
        // The index i ties together the type name, both widgets and the places in the request, so
        // typeOrder must give at least sixteen names in the order the batch expects.
        for (int i = 0; i < 16; ++i) {
            auto* copies = new QLineEdit(QStringLiteral("1"), this);
            // These names count from 1 and those of the type boxes from 0: for i = 0 they are
            // "sitxEdit11" and "chkType0".
            copies->setObjectName(QStringLiteral("sitxEdit1%1").arg(i + 1));
            copies->setAlignment(Qt::AlignRight);
            // Room for four digits plus 12 pixels for frame and margins.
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
            // Fills down each column before moving right: i = 6 gives row 4 + 2 = 6 and column 1 +
            // 1 = 2.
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
        QCheckBox* allTemperaments = addBox(item(HandoutStand::TemperamentAll, 0));
        row->addWidget(allTemperaments);
        QList<QCheckBox*> members;
        // The members follow the order of m_window, and each must be created before linkSelectAll
        // gets the list.
        for (const HandoutItem* h : m_window) {
            if (h->stand != HandoutStand::Temperament)
                continue;
            members.append(addBox(*h));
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
        // Changes only the ticks; numbers typed into the copy boxes stay as they are.
        for (int i = 0; i < 16; ++i) {
            m_types[i]->setChecked(picked);
        }
    }

    void ok()
    {
        session::PrintRequest request = startRequest();
        session::TickedItems& ticked = request.ticked;
        bool perType = false;
        // Has to finish before the types are looked at, since one ticked per-type box anywhere in
        // the list makes the copy counts matter.
        for (const auto& [box, h] : m_flagBoxes) {
            ticked.handouts.set(h->flag, box->isChecked());
            perType = perType || (h->memo == printing::HandoutMemo::PerType && box->isChecked());
        }
        // A copy box counts only for a type that will print: picked, with an "Individual" profile
        // ticked. Such a box without a usable count is named, and nothing is handed over; any
        // other box stops nothing, as the batch never reads it (and an empty choice is told first).
        for (int i = 0; i < 16; ++i) {
            const bool picked = m_types[i]->isChecked();
            const std::optional<int> n = text::copiesFromText(m_copies[i]->text());
            // Stops at the first bad box and puts the cursor there with its text selected. The
            // half-filled request is local and is dropped.
            if (!n && picked && perType) {
                ui::current().message(QStringLiteral("Type the number of copies for %1 as a whole number from 1 to 999.")
                                          .arg(m_types[i]->text()),
                                      ui::Buttons::Ok, ui::Icon::Exclamation);
                m_copies[i]->setFocus();
                m_copies[i]->selectAll();
                return;
            }
            ticked.typePicks.set(i, picked);
            // An unusable count gets this far only for a type that will not print, and is stored
            // as 0. With type 3 picked at "5" and type 7 unpicked at "x", typeCopies[3] is 5 and
            // typeCopies[7] is 0.
            ticked.typeCopies[size_t(i)] = qint16(n.value_or(0));
        }
        handOver(request);
    }

    static constexpr int kUpperColumns = 3;
    // Initialised before the constructor body runs, so the build methods can read it at once.
    // Groups and m_flagBoxes copy its pointers.
    const std::vector<const HandoutItem*> m_window = printing::handoutWindowOrder();
    // Each box that has a flag, with the row that names the flag; filled by addBox in building
    // order, which ok does not depend on.
    QList<QPair<QCheckBox*, const HandoutItem*>> m_flagBoxes;
    QCheckBox* m_types[16] = {};
    QLineEdit* m_copies[16] = {};
};

}  // namespace

std::unique_ptr<QWidget> makeHandoutChooser() { return std::make_unique<frmHandoutChooser>(); }

}  // namespace catalogue

#include "frmHandoutChooser.moc"
