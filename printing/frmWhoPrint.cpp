/*
 * Asks for whom a report is to be printed and sends the request on to the window that suits the
 * answer. The constructor ticks an option from the WhatPrint setting and narrows the choice for
 * the board; ok() writes the scope into the request and opens the next window. Some next windows
 * replace this one through handOn(), others run on top of it through showOver(). The request
 * travels by value, so each window in the chain fills in its own copy.
 */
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

namespace printing {

namespace {

// The scope doubles as the button's id in the group, which is how a checked button is turned back
// into a scope. Scopes in the table must therefore differ and must not be negative, as a negative
// id means "nothing checked".
struct OptionSpec {
    const char* name;
    const char* caption;
    session::PrintScope scope;
};

// On the screen from the top; the company option is never visible.
const OptionSpec kOptions[] = {
    {"optGroup", "A &Group", session::PrintScope::Group},
    {"optIndividual", "An &Individual", session::PrintScope::Person},
    {"optAdHocGroup", "&Selected Group(s)", session::PrintScope::SelectedGroups},
    {"optAdHocIndi", "Se&lected Individual(s)", session::PrintScope::SelectedPeople},
    {"optEveryone", "&Everyone", session::PrintScope::Everyone},
    {"optQuery", "Complex Query Builder", session::PrintScope::QueryBuilder},
    {"optCompany", "A &Company", session::PrintScope::Company},
};

// The WhatPrint setting numbers the options its own way.
session::PrintScope scopeOfWhatPrint(int whatPrint)
{
    // For example, 4 gives the selected people and 6 the selected groups. Any number without a
    // case, 2 included, falls back to a group.
    switch (whatPrint) {
    case 1:
        return session::PrintScope::Person;
    case 3:
        return session::PrintScope::Company;
    case 4:
        return session::PrintScope::SelectedPeople;
    case 5:
        return session::PrintScope::Everyone;
    case 6:
        return session::PrintScope::SelectedGroups;
    case 7:
        return session::PrintScope::QueryBuilder;
    default:
        return session::PrintScope::Group;
    }
}

// A Q_OBJECT class inside a .cpp file depends on the .moc include at the end of the file; without
// it the build fails for want of the meta-object code.
class frmWhoPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmWhoPrint(session::PrintRequest request) : m_request(std::move(request))
    {
        setObjectName(QStringLiteral("frmWhoPrint"));
        setWindowTitle(QStringLiteral("Print this report for..."));
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        auto* options = new QVBoxLayout;
        for (const OptionSpec& spec : kOptions) {
            auto* o = new QRadioButton(QString::fromUtf8(spec.caption), this);
            o->setObjectName(QLatin1String(spec.name));
            m_group.addButton(o, int(spec.scope));
            options->addWidget(o);
        }
        // Hidden but still in the group, so a WhatPrint of 3 can tick it and ok() can act on it.
        m_group.button(int(session::PrintScope::Company))->hide();
        auto* ok = new QPushButton(QStringLiteral("&OK"), this);
        ok->setObjectName(QStringLiteral("SSCommand1"));
        ok->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
        cancel->setObjectName(QStringLiteral("SSCommand2"));
        // Keeps OK as the default button even while Cancel has the focus.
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
        // The request may arrive with a scope from an earlier round; it has none until OK is
        // pressed.
        m_request.printScope = session::PrintScope::None;
        choose(scopeOfWhatPrint(session::gWhatPrint));
        // For the board the setting is overruled after it has been applied: with WhatPrint 7 the
        // query builder is ticked first, then disabled, and the tick moves to the group option.
        // The same happens to a setting that would still be allowed, such as everyone.
        if (m_request.requestSource == session::RequestSource::Board) {
            m_group.button(int(session::PrintScope::Person))->setEnabled(false);
            m_group.button(int(session::PrintScope::QueryBuilder))->setEnabled(false);
            // The board lays out people of chosen groups; a company would give an empty board.
            m_group.button(int(session::PrintScope::Company))->setEnabled(false);
            choose(session::PrintScope::Group);
        }
    }

private:
    // Needs a scope that has a button: the group returns null for an id it doesn't know, which is
    // the case for PrintScope::None.
    void choose(session::PrintScope scope)
    {
        // One option at a time, also when the chosen one is the hidden company option.
        m_group.setExclusive(false);
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // this loop.
        for (QAbstractButton* b : m_group.buttons())
            b->setChecked(false);
        m_group.setExclusive(true);
        m_group.button(int(scope))->setChecked(true);
    }

    // Takes a factory and not a finished window, so that the next window is built by the call that
    // closes this one.
    void handOn(ui::WindowFactory next) { ui::current().closeAndShow(this, std::move(next)); }

    // The next dialog opens over this one, which closes when that returns.
    void showOver(std::unique_ptr<QWidget> next)
    {
        ui::current().showModal(std::move(next));
        close();
    }

    void ok()
    {
        const int checked = m_group.checkedId();
        if (checked < 0)
            return;
        const session::PrintScope scope = session::PrintScope(checked);
        // Reached only when the setting ticked the hidden option. The trimming serves the test for
        // an empty name; the name itself goes on as typed.
        if (scope == session::PrintScope::Company) {
            const QString company = ui::current().input(QStringLiteral("Remember to type the complete name!"),
                                                        QStringLiteral("Which company?"));
            // No name, no run: an empty name would select the rows of no company.
            if (company.trimmed().isEmpty()) {
                cancel();
                return;
            }
            m_request.printCompany = company;
        }
        m_request.printScope = scope;
        session::beepWhenSoundOn();
        // The factories below capture this copy by value, so they don't depend on this window once
        // it closes.
        const session::PrintRequest request = m_request;
        switch (scope) {
        case session::PrintScope::Person:
            handOn([request] { return makePrintIndividualWindow(request); });
            break;
        case session::PrintScope::Group:
            handOn([request] { return makePrintGroupWindow(request); });
            break;
        case session::PrintScope::Company:
            showOver(makePrintingOptionsOrBoard(request));
            break;
        case session::PrintScope::Everyone:
            if (ui::current().message(QStringLiteral("Are you sure you want to print all records? You may have selected "
                                                     "both Form G and Form M groups. If so, you can only print using "
                                                     "either Form G or Form M style."),
                                      ui::Buttons::YesNo, ui::Icon::None, ui::applicationTitle())
                == ui::Answer::No) {
                // Asked afresh; the request still stands.
                handOn([request] { return makeWhoPrintWindow(request); });
                // Skips the options window below: after "No" a new copy of this dialog has already
                // been asked for, with the scope chosen afresh.
                return;
            }
            showOver(makePrintingOptionsOrBoard(request));
            break;
        case session::PrintScope::SelectedGroups:
            showOver(makeAdHocGroupWindow(request));
            break;
        case session::PrintScope::SelectedPeople:
            showOver(makeAdHocIndiWindow(request));
            break;
        case session::PrintScope::QueryBuilder:
            // Goes straight to the printing options, with no check for the board, since the
            // constructor disables this option for a board request.
            handOn([request] { return makeHowManyPrintWindow(request); });
            break;
        default:
            break;
        }
    }

    void cancel() { close(); }

    session::PrintRequest m_request;
    // Knows the buttons but doesn't own them; they are children of the dialog.
    QButtonGroup m_group;
};

}  // namespace

std::unique_ptr<QWidget> makeWhoPrintWindow(const session::PrintRequest& request, const db::Connection&)
{
    return std::make_unique<frmWhoPrint>(request);
}

}  // namespace printing

#include "frmWhoPrint.moc"
