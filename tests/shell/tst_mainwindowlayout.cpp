#include "shell/MainWindowLayout.h"

#include <QtTest>

class TestMainWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void buttonsKeepTheirPlaceOnThePanel_data();
    void buttonsKeepTheirPlaceOnThePanel();
    void formulas();
};

void TestMainWindowLayout::buttonsKeepTheirPlaceOnThePanel_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("screen");
    QTest::newRow("maximized 1280x800") << QSize(1280, 800) << QSize(1280, 800);
    QTest::newRow("maximized 1920x1080") << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("odd sizes") << QSize(1023, 767) << QSize(1366, 768);
    QTest::newRow("small window") << QSize(640, 480) << QSize(1024, 768);
    QTest::newRow("smaller than the panel") << QSize(300, 200) << QSize(1024, 768);
    QTest::newRow("tall") << QSize(801, 1201) << QSize(1920, 1200);
}

void TestMainWindowLayout::buttonsKeepTheirPlaceOnThePanel()
{
    QFETCH(QSize, window);
    QFETCH(QSize, screen);
    const shell::MainWindowGeometry g = shell::mainWindowGeometry(window, screen);
    const QPoint panel = g.panel.topLeft();
    const int lefts[3] = {42, 152, 262};
    const int tops[2] = {140, 208};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(g.buttons[size_t(i)].topLeft() - panel, QPoint(lefts[i % 3], tops[i / 3]));
        QCOMPARE(g.buttons[size_t(i)].size(), QSize(95, 56));
    }
    QCOMPARE(g.logo.top() - g.panel.top(), 19);
    QCOMPARE(g.panel.size(), QSize(403, 302));
    QCOMPARE(g.background, QRect(QPoint(0, 0), screen));
}

// The absolute places for one window, worked out by hand from the formulas.
void TestMainWindowLayout::formulas()
{
    const shell::MainWindowGeometry g = shell::mainWindowGeometry(QSize(1280, 800), QSize(1280, 800));
    // Heights: 800 * 15 / 16 = 750.
    // Panel left: (1280 * 15 / 15.5 - 403) / 2 = 417.87; top (750 - 302) / 2 = 224.
    QCOMPARE(g.panel.topLeft(), QPoint(418, 224));
    // Logo: (1238.71 - 208) / 2 = 515.35; (750 - 54) / 2 - 105 = 243.
    QCOMPARE(g.logo.topLeft(), QPoint(515, 243));
    // Notice: (1280 - 441) / 2 = 419.5; 750 - 41 - 20 = 689.
    QCOMPARE(g.notice.topLeft(), QPoint(420, 689));
    QCOMPARE(g.notice.size(), QSize(441, 41));
    QCOMPARE(g.buttons[0].topLeft(), QPoint(460, 364));
    QCOMPARE(g.buttons[5].topLeft(), QPoint(680, 432));
    // The notice ends 70 pixels above the outer window's foot: room for a title bar and a menu
    // bar, so a maximized window under a window manager shows it whole.
    QCOMPARE(800 - (g.notice.bottom() + 1), 70);
}

QTEST_APPLESS_MAIN(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"
