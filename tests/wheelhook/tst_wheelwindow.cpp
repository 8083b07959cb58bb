// The wheel message window of the Windows 95 wheel protocol.
#include "SimFixture.h"

using namespace wheelhook;
using namespace wheelhook::test;

// Tests the window that answers wheel queries on Windows 95, where the wheel speaks through
// registered messages. createWheelWindow has to register a class and create one window there, and
// do nothing on other systems. wheelWndProc is called directly with a made-up handle, so its
// answers are tested without creating a window first. The simulated desktop logs registrations,
// window creation, default handling and the quit request, and those logs are compared.
class TestWheelWindow : public QObject {
    Q_OBJECT
private slots:
    void onlyOnWindows95_data()
    {
        QTest::addColumn<uint>("platform");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::newRow("98") << 1u << 4u << 10u;
        QTest::newRow("2000") << 2u << 5u << 0u;
        QTest::newRow("XP") << 2u << 5u << 1u;
        QTest::newRow("10") << 2u << 10u << 0u;
    }
    void onlyOnWindows95()
    {
        QFETCH(uint, platform);
        QFETCH(uint, major);
        QFETCH(uint, minor);
        Desk d(platform, major, minor);
        // 0 stands for no window. It is a normal outcome on these systems, so a caller has to
        // allow for it.
        QCOMPARE(d.lib().createWheelWindow(0x400000, 0), Handle(0));
        QVERIFY(d.take().isEmpty());  // nothing registered
    }

    // Only the first call returns a usable handle. A repeated call gives 0 and not the existing
    // window, so the caller has to keep the first result.
    void createdOnceOnWindows95()
    {
        Desk d(1, 4, 0);
        const Handle parent = d.window("Host", 0);
        const Handle w = d.lib().createWheelWindow(0x400000, parent);
        QVERIFY(w);
        // The class must be registered before the window is created from it. -2147483648 is
        // 80000000 hex read as a signed number, the value of CW_USEDEFAULT.
        QCOMPARE(d.take(), QStringList({"registerclass MouseZ 0 WheelWndProc",
                                        "create MouseZ \"Magellan MSWHEEL\" 0 84000000 -2147483648 0 -2147483648 0 "
                                            + d.n(parent)}));
        QCOMPARE(d.desktop.window(w).className, std::string("MouseZ"));
        // A second call finds the class registered.
        QCOMPARE(d.lib().createWheelWindow(0x400000, parent), Handle(0));
    }

    void answers_data()
    {
        QTest::addColumn<bool>("win95");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("pageScroll");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("wheel present") << true << "MSH_WHEELSUPPORT_MSG" << 0 << 1 << QStringList{};
        // The answer is 1 for scrolling by lines and -1 for scrolling by pages.
        QTest::newRow("lines") << true << "MSH_SCROLL_LINES_MSG" << 0 << 1 << QStringList{};
        QTest::newRow("pages") << true << "MSH_SCROLL_LINES_MSG" << 1 << -1 << QStringList{};
        QTest::newRow("close ends the loop") << true << "WM_CLOSE" << 0 << 0 << QStringList{"quit 0"};
        QTest::newRow("other to the default") << true << "WM_KEYDOWN" << 0 << 0 << QStringList{"default 7 WM_KEYDOWN"};
        // The ids were never registered in this process, so the message gets no special answer and
        // goes to the default handling.
        QTest::newRow("XP: no registered messages") << false << "MSH_WHEELSUPPORT_MSG" << 0 << 0
                                                    << QStringList{"default 7 MSH_WHEELSUPPORT_MSG"};
        QTest::newRow("XP: close") << false << "WM_CLOSE" << 0 << 0 << QStringList{"quit 0"};
    }
    void answers()
    {
        QFETCH(bool, win95);
        QFETCH(QString, message);
        QFETCH(int, pageScroll);
        QFETCH(int, result);
        QFETCH(QStringList, log);
        Desk d(win95 ? 1 : 2, win95 ? 4 : 5, win95 ? 0 : 1);
        // 7 lines are set so that a returned line count could not be mistaken for the expected 1.
        d.set(SlotScrollLines1, 7);
        d.set(SlotPageScroll1, pageScroll);
        // System messages have fixed ids, while the others are looked up by name because their ids
        // are assigned at run time.
        const uint32_t id = message == "WM_CLOSE"     ? WM_CLOSE
                          : message == "WM_KEYDOWN" ? WM_KEYDOWN
                                                    : d.desktop.messageId(message.toStdString());
        QCOMPARE(d.lib().wheelWndProc(7, id, 0, 0), intptr_t(result));
        QCOMPARE(d.take(), log);
    }
};

QTEST_APPLESS_MAIN(TestWheelWindow)
#include "tst_wheelwindow.moc"
