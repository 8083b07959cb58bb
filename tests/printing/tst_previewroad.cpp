// The main road to the screen, through the real windows: a chooser's batch ends in the preview,
// which takes the person's input at once (no progress window left over it, nothing else modal
// beside it), and Escape or Close ends the request. Inside the batch, the query dialog of the
// Complex Query Builder is on top and takes what the person types. The program's own modal host (QtUi) shows every
// window; a poller plays the person, acting on the modal window on top.

#include "app/navigation/Navigation.h"
#include "catalogue/Choosers.h"
#include "platform/ui/QtUi.h"
#include "printing/PrintProcedures.h"
#include "reportengine/Output.h"
#include "reportengine/PreviewWindow.h"
#include "session/CurrentGroup.h"
#include "session/PrintRequest.h"
#include "session/Settings.h"
#include "tests/support/printing/KeptPreviews.h"
#include "tests/support/printing/PrintOutcome.h"
#include "tests/support/RealUi.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowParts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using testsupport::button;
using testsupport::grid;
using testsupport::part;

namespace {

// What the person does in a window of that name, once.
using Step = std::function<void(QWidget*)>;

// Acts on the modal window on top whenever a new one appears. An action runs from the event
// loop, never inside the poll, since it may open a window with a loop of its own.
class Person : public QObject {
public:
    explicit Person(QMap<QString, Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(10);
    }

    QStringList seen;     // the windows acted on, in order
    QStringList trouble;  // what was wrong when the preview came up

private:
    void look()
    {
        QWidget* top = QApplication::activeModalWidget();
        // A batch's progress window comes and goes by itself; nothing is done in it.
        if (!top || m_done.contains(top) || qobject_cast<QProgressDialog*>(top))
            return;
        m_done.append(top);
        const QString name = qobject_cast<QMessageBox*>(top)    ? QStringLiteral("QMessageBox")
                             : qobject_cast<QInputDialog*>(top) ? QStringLiteral("QInputDialog")
                                                                : top->objectName();
        seen << name;
        if (name == QLatin1String("frmReportPreview"))
            inspectPreview(top);
        const Step step = m_steps.value(name);
        QPointer<QWidget> w(top);
        QTimer::singleShot(0, this, [w, step, name] {
            if (!w)
                return;
            if (step)
                step(w);
            else if (auto* box = qobject_cast<QMessageBox*>(w.data()))
                box->defaultButton()->click();
            else if (auto* input = qobject_cast<QInputDialog*>(w.data()))
                input->accept();
            else
                qWarning("no step for %s", qPrintable(name));
        });
    }

    // The preview must take input now: it is the modal window on top, no progress window exists,
    // and every other modal window is one of the road's, beneath it.
    void inspectPreview(QWidget* preview)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QProgressDialog*>(w) || !w->findChildren<QProgressDialog*>().isEmpty())
                trouble << QStringLiteral("a progress window is still there");
            if (w != preview && w->isVisible() && w->isModal() && !ui::current().windowStack().contains(w))
                trouble << QStringLiteral("%1 is modal beside the preview").arg(w->objectName());
        }
        if (ui::current().windowStack().constLast() != preview)
            trouble << QStringLiteral("the preview is not the top of the window stack");
    }

    QMap<QString, Step> m_steps;
    QList<QPointer<QWidget>> m_done;
    QTimer m_timer;
};

void tick(QWidget* w, std::initializer_list<const char*> boxes)
{
    for (const char* b : boxes)
        part<QCheckBox>(w, b)->setChecked(true);
}

void firstGroup(QWidget* w, const char* ok)
{
    grid(w, "grdList")->setCurrentRow(0);
    button(w, ok)->click();
}

}  // namespace

namespace {

// What the OK of the printing options dialog did with its request.
printing::RequestOutcome dialogOutcome;

}  // namespace

class TestPreviewRoad : public QObject {
    Q_OBJECT
private slots:
    // The windows of this chain open each other through the navigation.
    void initTestCase() { app::registerWindows(); }
    void init()
    {
        session::resetPrintRequest();
        session::resetCurrentGroup();
    }
    void previewIsUsableAtOnce_data();
    void previewIsUsableAtOnce();
};

void TestPreviewRoad::previewIsUsableAtOnce_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("road");       // "reports", "query", "handouts" or "board"
    QTest::addColumn<QString>("closeBy");    // "Escape" or "Close"
    QTest::addColumn<QStringList>("windows");
    QTest::newRow("reports batch, Escape")
        << "frmMultipleChooser" << "reports" << "Escape"
        << QStringList{"frmMultipleChooser", "frmWhoPrint", "frmPrintGroup", "frmHowManyPrint", "frmReportPreview"};
    QTest::newRow("reports batch by query, Close")
        << "frmMultipleChooser" << "query" << "Close"
        << QStringList{"frmMultipleChooser", "frmWhoPrint", "frmHowManyPrint", "QInputDialog",
                       "frmReportQuery", "frmReportQuery", "frmReportPreview"};
    QTest::newRow("handouts batch, Close")
        << "frmHandoutChooser" << "handouts" << "Close"
        << QStringList{"frmHandoutChooser", "frmHowManyPrint", "frmReportPreview"};
    QTest::newRow("the board's groups, Escape")
        << "frmMultipleChooser" << "board" << "Escape"
        << QStringList{"frmMultipleChooser", "frmWhoPrint", "frmPrintGroup", "frmDragDrop", "frmHowManyPrint",
                       "QMessageBox", "frmReportPreview"};
}

void TestPreviewRoad::previewIsUsableAtOnce()
{
    QFETCH(QString, chooser);
    QFETCH(QString, road);
    QFETCH(QString, closeBy);
    QFETCH(QStringList, windows);
    testsupport::TestEnvironment env;
    QString demo;
    QVERIFY(testsupport::linkDemoData(env, &demo));
    testsupport::RealUi realUi(&env.ui());
    ui::QtUi& real = realUi.real;
    QWidget main;
    main.setObjectName(QStringLiteral("frmReports"));
    real.showMain(&main);
    session::gClosePrint = 1;

    QMap<QString, Step> steps;
    steps["frmMultipleChooser"] = [road](QWidget* w) {
        if (road == QLatin1String("board")) {
            button(w, "cmdDragDrop")->click();
            return;
        }
        tick(w, {"chkTypeChart0", "chkName9"});
        button(w, "SSCommand2")->click();
    };
    steps["frmHandoutChooser"] = [](QWidget* w) {
        tick(w, {"chkTimeline", "chkStressIntro"});
        button(w, "SSCommand2")->click();
    };
    steps["frmWhoPrint"] = [road](QWidget* w) {
        part<QRadioButton>(w, road == QLatin1String("query") ? "optQuery" : "optGroup")->setChecked(true);
        button(w, "SSCommand1")->click();
    };
    // Each report of the batch asks for its records. The person waits longer than a progress
    // window waits before it shows itself, then types through the window system, where a window
    // beneath a modal one gets nothing, and presses Enter.
    QStringList queryTrouble;
    steps["frmReportQuery"] = [&queryTrouble](QWidget* w) {
        QPointer<QWidget> query(w);
        int showsAfter = 0;  // how long the batch's progress window waits before it shows itself
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(t))
                showsAfter = qMax(showsAfter, progress->minimumDuration());
        if (showsAfter == 0)
            queryTrouble << QStringLiteral("no progress window is open under the query dialog");
        QTest::qWait(showsAfter + 400);
        if (!query)
            return;
        if (QApplication::activeModalWidget() != w)
            queryTrouble << QStringLiteral("the query dialog is not the modal window on top");
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(t) && t->isVisible())
                queryTrouble << QStringLiteral("the progress window is shown over the query dialog");
        auto* field = part<QComboBox>(w, "cboField1");
        field->setCurrentIndex(field->findText(QStringLiteral("Last Name")));
        part<QLineEdit>(w, "txtValue1")->setFocus();
        for (const char c : QByteArray("Rookwood"))
            QTest::keyClick(w->windowHandle(), c);
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        if (query && query->isVisible()) {
            queryTrouble << QStringLiteral("Enter left the query dialog open");
            button(query, "cmdCancel")->click();
        }
    };
    steps["frmPrintGroup"] = [](QWidget* w) { firstGroup(w, "SSCommand2"); };
    steps["frmDragDrop"] = [](QWidget* w) { button(w, "cmdPrint")->click(); };
    steps["frmHowManyPrint"] = [](QWidget* w) {
        testsupport::keepOutcome(w, dialogOutcome);
        part<QRadioButton>(w, "optScreen")->setChecked(true);
        button(w, "SSCommand1")->click();
    };
    QString previewText;
    steps["frmReportPreview"] = [closeBy, &previewText, &env](QWidget* w) {
        if (auto* preview = dynamic_cast<reportengine::PreviewWindow*>(w)) {
            QList<const reportengine::PagedDocument*> documents;
            for (int r = 0; r < preview->runCount(); ++r)
                documents << &preview->run(r).pages;
            const QString pdf = QDir(env.folder()).filePath(QStringLiteral("preview.pdf"));
            QString error;
            previewText = reportengine::writePdf(pdf, documents, &error) ? testsupport::pdfText(pdf) : error;
        }
        if (closeBy == QLatin1String("Escape"))
            QTest::keyClick(w, Qt::Key_Escape);
        else
            button(w, "cmdClose")->click();
    };
    Person person(steps);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, [] {
        // A road that stalls fails instead of hanging the run.
        if (QWidget* top = QApplication::activeModalWidget())
            top->close();
    });
    giveUp.start(120000);

    real.showModal(chooser == QLatin1String("frmHandoutChooser") ? catalogue::makeHandoutChooser() : catalogue::makeMultipleChooser());

    QCOMPARE(person.seen, windows);
    QVERIFY2(person.trouble.isEmpty(), qPrintable(person.trouble.join('\n')));
    QVERIFY2(queryTrouble.isEmpty(), qPrintable(queryTrouble.join('\n')));
    if (road == QLatin1String("query")) {
        // Only the people chosen, from several companies, under a heading that says how they
        // were chosen.
        QVERIFY2(previewText.contains(QStringLiteral("Rookwood")), qPrintable(previewText));
        QVERIFY2(!previewText.contains(QStringLiteral("Coldwater")), qPrintable(previewText));
        QVERIFY2(previewText.contains(QStringLiteral("Chosen by query")), qPrintable(previewText));
    }
    // The request ended with the preview: no window of the road is open.
    QVERIFY2(dialogOutcome.failures.isEmpty(), qPrintable(dialogOutcome.failures.value(0).error));
    QVERIFY(dialogOutcome.runs > 0);
    QCOMPARE(real.windowStack(), QList<QWidget*>{&main});
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(TestPreviewRoad)
#include "tst_previewroad.moc"
