#include "printing/PrintingWindows.h"

#include "platform/ui/Ui.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"

#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct OptionSpec {
    const char* name;
    const char* caption;
    PrintScope scope;
};

// On the screen from the top; the company option is never visible.
const OptionSpec kOptions[] = {
    {"optGroup", "A &Group", scopeGroup},
    {"optIndividual", "An &Individual", scopePerson},
    {"optAdHocGroup", "&Selected Group(s)", scopeSelectedGroups},
    {"optAdHocIndi", "Se&lected Individual(s)", scopeSelectedPeople},
    {"optEveryone", "&Everyone", scopeEveryone},
    {"optQuery", "Complex Query Builder", scopeQueryBuilder},
    {"optCompany", "A &Company", scopeCompany},
};

// The WhatPrint setting numbers the options its own way.
PrintScope scopeOfWhatPrint(int whatPrint)
{
    switch (whatPrint) {
    case 1:
        return scopePerson;
    case 3:
        return scopeCompany;
    case 4:
        return scopeSelectedPeople;
    case 5:
        return scopeEveryone;
    case 6:
        return scopeSelectedGroups;
    case 7:
        return scopeQueryBuilder;
    default:
        return scopeGroup;
    }
}

std::unique_ptr<QWidget> printingOptionsOrBoard()
{
    return gRequestSource == reqBoard ? printing::makeBoard() : makeHowManyPrintWindow();
}

class frmWhoPrint : public QDialog {
    Q_OBJECT
public:
    frmWhoPrint()
    {
        setObjectName(QStringLiteral("frmWhoPrint"));
        setWindowTitle(QStringLiteral("Print this report for..."));
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        auto* options = new QVBoxLayout;
        for (const OptionSpec& spec : kOptions) {
            auto* o = new QRadioButton(QString::fromUtf8(spec.caption), this);
            o->setObjectName(QLatin1String(spec.name));
            m_group.addButton(o, spec.scope);
            options->addWidget(o);
        }
        m_group.button(scopeCompany)->hide();
        auto* ok = new QPushButton(QStringLiteral("&OK"), this);
        ok->setObjectName(QStringLiteral("SSCommand1"));
        ok->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
        cancel->setObjectName(QStringLiteral("SSCommand2"));
        cancel->setAutoDefault(false);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addStretch();
        auto* layout = new QHBoxLayout(this);
        layout->addLayout(options, 1);
        layout->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
        connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });

        // Opening.
        ui::current().setPointer(ui::Pointer::Arrow);
        gReportSubtitle.clear();
        adjustSize();
        setFixedSize(sizeHint());
        ui::current().centre(this);
        gPrintScope = scopeNone;
        choose(scopeOfWhatPrint(gWhatPrint));
        if (gRequestSource == reqBoard) {
            m_group.button(scopePerson)->setEnabled(false);
            m_group.button(scopeQueryBuilder)->setEnabled(false);
            // The board lays out people of chosen groups; a company would give an empty board.
            m_group.button(scopeCompany)->setEnabled(false);
            choose(scopeGroup);
        }
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The close box cancels like Cancel, unless the request was already handed on.
        if (!m_handedOn)
            printRequest().cancelWhoPrint();
        QDialog::closeEvent(event);
    }

private:
    void choose(PrintScope scope)
    {
        // One option at a time, also when the chosen one is the hidden company option.
        m_group.setExclusive(false);
        for (QAbstractButton* b : m_group.buttons())
            b->setChecked(false);
        m_group.setExclusive(true);
        m_group.button(scope)->setChecked(true);
    }

    void handOn(ui::WindowFactory next)
    {
        m_handedOn = true;
        ui::current().closeAndShow(this, std::move(next));
    }

    // The next dialog opens over this one, which closes when that returns.
    void showOver(std::unique_ptr<QWidget> next)
    {
        m_handedOn = true;
        ui::current().showModal(std::move(next));
        close();
    }

    void ok()
    {
        const int scope = m_group.checkedId();
        if (scope < 0)
            return;
        if (scope == scopeCompany) {
            const QString company = ui::current().input(QStringLiteral("Remember to type the complete name!"),
                                                        QStringLiteral("Which company?"));
            // No name, no run: an empty name would select the rows of no company.
            if (company.trimmed().isEmpty()) {
                cancel();
                return;
            }
            gPrintCompany = company;
        }
        gPrintScope = qint16(scope);
        beepWhenSoundOn();
        switch (scope) {
        case scopePerson:
            handOn([] { return makePrintIndividualWindow(); });
            break;
        case scopeGroup:
            handOn([] { return makePrintGroupWindow(); });
            break;
        case scopeCompany:
            showOver(printingOptionsOrBoard());
            break;
        case scopeEveryone:
            if (ui::current().message(QStringLiteral("Are you sure you want to print all records? You may have selected "
                                                     "both Form G and Form M groups. If so, you can only print using "
                                                     "either Form G or Form M style."),
                                      ui::Buttons::YesNo, ui::Icon::None, ui::applicationTitle())
                == ui::Answer::No) {
                // Asked afresh; the request still stands.
                handOn([] { return makeWhoPrintWindow(); });
                return;
            }
            showOver(printingOptionsOrBoard());
            break;
        case scopeSelectedGroups:
            showOver(makeAdHocGroupWindow());
            break;
        case scopeSelectedPeople:
            showOver(makeAdHocIndiWindow());
            break;
        case scopeQueryBuilder:
            handOn([] { return makeHowManyPrintWindow(); });
            break;
        default:
            break;
        }
    }

    void cancel()
    {
        printRequest().cancelWhoPrint();
        m_handedOn = true;
        close();
    }

    QButtonGroup m_group;
    bool m_handedOn = false;
};

}  // namespace

std::unique_ptr<QWidget> makeWhoPrintWindow() { return std::make_unique<frmWhoPrint>(); }

#include "frmWhoPrint.moc"
