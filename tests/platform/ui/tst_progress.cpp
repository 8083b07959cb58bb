// The progress window with the real UI: a window that the work opens while its progress is up is
// on top and takes the input; the progress window steps aside meanwhile and comes back after.

#include "platform/ui/Progress.h"
#include "platform/ui/QtUi.h"
#include "tests/support/RealUi.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

namespace {

QProgressDialog* progressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w))
            return p;
    return nullptr;
}

// Plays the person at the first window other than the progress that comes up: waits past the time
// after which a progress window shows itself, notes what was wrong, then closes the window.
class Person : public QObject {
public:
    Person()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(10);
    }
    QStringList trouble;
    bool acted = false;

private:
    void look()
    {
        QDialog* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && !qobject_cast<QProgressDialog*>(d))
                window = d;
        if (!window)
            return;
        m_timer.stop();
        QPointer<QDialog> guard(window);
        const QProgressDialog* progress = progressWindow();
        QTest::qWait((progress ? progress->minimumDuration() : 0) + 400);
        if (!guard)
            return;
        if (QApplication::activeModalWidget() != window)
            trouble << QStringLiteral("the window is not the modal window on top");
        if (QProgressDialog* p = progressWindow(); p && p->isVisible())
            trouble << QStringLiteral("the progress window is shown over it");
        acted = true;
        window->reject();
    }
    QTimer m_timer;
};

}  // namespace

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void windowsOfTheWorkTakeTheInput_data();
    void windowsOfTheWorkTakeTheInput();
    void progressStartedUnderAWindowShows();
};

void TestProgress::windowsOfTheWorkTakeTheInput_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("progressShownFirst");
    QTest::newRow("a dialog, progress not yet shown") << "dialog" << false;
    QTest::newRow("a dialog, progress shown") << "dialog" << true;
    QTest::newRow("a question, progress not yet shown") << "question" << false;
    QTest::newRow("a question, progress shown") << "question" << true;
    QTest::newRow("an input box, progress shown") << "input" << true;
}

void TestProgress::windowsOfTheWorkTakeTheInput()
{
    QFETCH(QString, window);
    QFETCH(bool, progressShownFirst);
    testsupport::RealUi real;
    QWidget main;
    real.real.showMain(&main);
    std::unique_ptr<ui::Progress> progress = ui::startProgress({QString(), QStringLiteral("Working"), 10});
    QVERIFY(progress->advance(1));
    QProgressDialog* shown = progressWindow();
    QVERIFY(shown);
    if (progressShownFirst)
        QTRY_VERIFY_WITH_TIMEOUT(shown->isVisible(), 10000);
    else
        QVERIFY(!shown->isVisible());

    Person person;
    if (window == QLatin1String("dialog")) {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("frmAsked"));
        ui::current().showModal(&dialog);
    } else if (window == QLatin1String("question")) {
        ui::current().message(QStringLiteral("Go on?"), ui::Buttons::YesNo);
    } else {
        ui::current().input(QStringLiteral("Which one?"));
    }
    QVERIFY(person.acted);
    QVERIFY2(person.trouble.isEmpty(), qPrintable(person.trouble.join(QLatin1Char('\n'))));
    // Back after the window: the work has run long enough for its progress to be seen.
    QVERIFY(shown->isVisible());
    QVERIFY(progress->advance(2));
    main.hide();
}

// A progress that starts while a window is open (the batch a dialog's OK runs) is not held back
// by that window.
void TestProgress::progressStartedUnderAWindowShows()
{
    testsupport::RealUi real;
    QWidget main;
    real.real.showMain(&main);
    QDialog options;
    bool seen = false;
    QTimer::singleShot(0, &options, [&] {
        std::unique_ptr<ui::Progress> progress = ui::startProgress({QString(), QStringLiteral("Working"), 10});
        QVERIFY(progress->advance(1));
        QTRY_VERIFY_WITH_TIMEOUT(progressWindow() && progressWindow()->isVisible(), 10000);
        seen = QApplication::activeModalWidget() == progressWindow();
        progress.reset();
        options.reject();
    });
    ui::current().showModal(&options);
    QVERIFY(seen);
    main.hide();
}

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
