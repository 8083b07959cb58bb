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

class frmWhoPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmWhoPrint(PrintRequest request) : m_request(std::move(request))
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
        m_request.reportSubtitle.clear();
        adjustSize();
        setFixedSize(sizeHint());
        ui::current().centre(this);
        m_request.printScope = scopeNone;
        choose(scopeOfWhatPrint(gWhatPrint));
        if (m_request.requestSource == reqBoard) {
            m_group.button(scopePerson)->setEnabled(false);
            m_group.button(scopeQueryBuilder)->setEnabled(false);
            // The board lays out people of chosen groups; a company would give an empty board.
            m_group.button(scopeCompany)->setEnabled(false);
            choose(scopeGroup);
        }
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

    void handOn(ui::WindowFactory next) { ui::current().closeAndShow(this, std::move(next)); }

    // The next dialog opens over this one, which closes when that returns.
    void showOver(std::unique_ptr<QWidget> next)
    {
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
            m_request.printCompany = company;
        }
        m_request.printScope = PrintScope(scope);
        beepWhenSoundOn();
        const PrintRequest request = m_request;
        switch (scope) {
        case scopePerson:
            handOn([request] { return makePrintIndividualWindow(request); });
            break;
        case scopeGroup:
            handOn([request] { return makePrintGroupWindow(request); });
            break;
        case scopeCompany:
            showOver(printing::makePrintingOptionsOrBoard(request));
            break;
        case scopeEveryone:
            if (ui::current().message(QStringLiteral("Are you sure you want to print all records? You may have selected "
                                                     "both Form G and Form M groups. If so, you can only print using "
                                                     "either Form G or Form M style."),
                                      ui::Buttons::YesNo, ui::Icon::None, ui::applicationTitle())
                == ui::Answer::No) {
                // Asked afresh; the request still stands.
                handOn([request] { return makeWhoPrintWindow(request); });
                return;
            }
            showOver(printing::makePrintingOptionsOrBoard(request));
            break;
        case scopeSelectedGroups:
            showOver(makeAdHocGroupWindow(request));
            break;
        case scopeSelectedPeople:
            showOver(makeAdHocIndiWindow(request));
            break;
        case scopeQueryBuilder:
            handOn([request] { return makeHowManyPrintWindow(request); });
            break;
        default:
            break;
        }
    }

    void cancel() { close(); }

    PrintRequest m_request;
    QButtonGroup m_group;
};

}  // namespace

std::unique_ptr<QWidget> makeWhoPrintWindow(const PrintRequest& request, const db::Connection&)
{
    return std::make_unique<frmWhoPrint>(request);
}

#include "frmWhoPrint.moc"
