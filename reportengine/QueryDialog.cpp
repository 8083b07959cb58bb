/*
 * Shows up to four condition rows and turns them into a Selection. The constructor fills each
 * row's field list from the view's query fields, with the caption shown and the field name kept as
 * item data. OK runs confirm(), which reads the rows from top to bottom, groups them into AND
 * terms that are alternatives to one another, and stores the result only once every filled row has
 * passed.
 */
#include "reportengine/QueryDialog.h"

#include "platform/ui/Ui.h"
#include "reportengine/DataViews.h"
#include "reportengine/FieldCaptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reportengine {

QueryDialog::QueryDialog(const QString& view, const QString& reportTitle, QWidget* parent)
    : QDialog(parent), m_view(view)
{
    setObjectName(QStringLiteral("frmReportQuery"));
    setWindowTitle(QStringLiteral("Choose the Records"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Field")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Comparison")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Value")), 0, 3);
    const QList<FieldCaption> fields = queryFields(view);
    for (int r = 0; r < kRows; ++r) {
        m_join[r] = new QComboBox;
        m_join[r]->setObjectName(QStringLiteral("cboJoin%1").arg(r + 1));
        m_join[r]->addItems({QStringLiteral("And"), QStringLiteral("Or")});
        m_join[r]->setVisible(r > 0);
        m_field[r] = new QComboBox;
        m_field[r]->setObjectName(QStringLiteral("cboField%1").arg(r + 1));
        // The blank entry carries no data, so a row left on it has an empty field name and
        // confirm() skips it.
        m_field[r]->addItem(QString());
        for (const FieldCaption& f : fields)
            m_field[r]->addItem(f.caption, f.field);
        m_compare[r] = new QComboBox;
        m_compare[r]->setObjectName(QStringLiteral("cboCompare%1").arg(r + 1));
        m_compare[r]->addItems({QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral("<="),
                                QStringLiteral(">"), QStringLiteral(">=")});
        m_value[r] = new QLineEdit;
        m_value[r]->setObjectName(QStringLiteral("txtValue%1").arg(r + 1));
        grid->addWidget(m_join[r], r + 1, 0);
        grid->addWidget(m_field[r], r + 1, 1);
        grid->addWidget(m_compare[r], r + 1, 2);
        grid->addWidget(m_value[r], r + 1, 3);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(new QLabel(QStringLiteral("Which records should \"%1\" print?").arg(reportTitle)));
    main->addLayout(grid);
    main->addWidget(new QLabel(QStringLiteral("Text is matched without regard to case.")));
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void QueryDialog::confirm()
{
    Selection s;
    QList<Condition> term;
    for (int r = 0; r < kRows; ++r) {
        const QString field = m_field[r]->currentData().toString();
        const QString caption = m_field[r]->currentText();
        // A skipped row takes its join with it: with only rows 1 and 3 filled, row 3's join links
        // it to row 1.
        if (field.isEmpty())
            continue;
        Condition c;
        c.field = field;
        c.comparison = m_compare[r]->currentText();
        c.kind = fieldKind(m_view, field);
        const QString typed = m_value[r]->text().trimmed();
        if (c.kind == ValueKind::Number) {
            bool ok = false;
            // Blank text and "12.5" both fail here; the early return leaves m_selection unchanged
            // and the dialog open.
            const qlonglong n = typed.toLongLong(&ok);
            if (!ok) {
                ui::current().message(QStringLiteral("%1 takes a whole number.").arg(caption), ui::Buttons::Ok, ui::Icon::Exclamation);
                m_value[r]->setFocus();
                return;
            }
            c.value = n;
        } else {  // no yes/no field is offered
            // Text keeps its outer blanks; only numbers are read from the trimmed copy.
            c.value = m_value[r]->text();
        }
        // Or closes the term gathered so far, so And binds tighter: A, Or B, And C gives {A}, {B,
        // C}. The first filled row finds the term empty, and its join is ignored.
        if (!term.isEmpty() && m_join[r]->currentText() == QLatin1String("Or")) {
            s.anyOf.append(term);
            term.clear();
        }
        term.append(c);
    }
    // With no row filled anyOf stays empty and the dialog is still accepted, which matches what
    // parseSelection() gives for blank text.
    if (!term.isEmpty())
        s.anyOf.append(term);
    m_selection = s;
    QDialog::accept();
}

}  // namespace reportengine
