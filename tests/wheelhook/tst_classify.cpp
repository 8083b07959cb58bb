// Scroll-target classification and the scroll-bar search.
#include "SimFixture.h"

using namespace wheelhook;
using namespace wheelhook::test;

namespace {

// One scroll-bar control placed around the window under test.
struct Bar {
    char relation = 'c';  // c: child of the window, g: grandchild, s: sibling (another child of its parent)
    uint32_t style = WS_VISIBLE;
    // Bars are built by aggregate initialisation, as in {'c', V, tall}, so the order of these
    // members is part of the table syntax. Leaving out the last value gives the class ScrollBar.
    Rect rect;
    const char* cls = "ScrollBar";
};

}  // namespace

// Lets the test table store a list of bars in a QVariant, which addColumn and QFETCH need. The
// macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<Bar>)

class TestClassify : public QObject {
    Q_OBJECT
private slots:
    void classification_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<uint>("style");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("top");  // class of the top-level window above the parent, if any
        QTest::addColumn<QString>("exe");
        QTest::addColumn<bool>("win98");
        // Both directions are packed into one number: the low 16 bits are the vertical kind, the
        // high 16 bits the horizontal one. 0x10002 therefore means vertical 2 and horizontal
        // 0x10000.
        QTest::addColumn<uint>("kind");
        const QString app = "C:\\APP.EXE", excel = "C:\\Office\\EXCEL.EXE", rundll = "C:\\WINDOWS\\RUNDLL32.EXE";
        const uint V = WS_VSCROLL, H = WS_HSCROLL;
        QTest::newRow("desktop icon view") << "SysListView32" << 0u << "SHELLDLL_DefView" << "Progman" << app << false
                                           << 0x10001u;
        // The parent and top-level classes decide here: a vertical bar style leaves the result at
        // 0x10001, while the same list view in a Dialog gives 0x10002.
        QTest::newRow("desktop icon view with bars") << "SysListView32" << V << "SHELLDLL_DefView" << "Progman" << app
                                                     << false << 0x10001u;
        QTest::newRow("list view without bars") << "SysListView32" << 0u << "Dialog" << "" << app << false << 0x10001u;
        QTest::newRow("list view, vertical bar") << "SysListView32" << V << "Dialog" << "" << app << false << 0x10002u;
        QTest::newRow("list box without bars") << "ListBox" << 0u << "" << "" << app << false << 0x10001u;
        QTest::newRow("list box, vertical bar") << "ListBox" << V << "" << "" << app << false << 0x10002u;
        QTest::newRow("list box, lower case") << "listbox" << 0u << "" << "" << app << false << 0x10001u;
        // Each style bit moves its own half from 1 to 2: V alone gives 0x10002, H alone 0x20001,
        // and both together 0x20002.
        QTest::newRow("list box, both bars") << "ListBox" << (V | H) << "" << "" << app << false << 0x20002u;
        QTest::newRow("tree view, horizontal bar") << "SysTreeView32" << H << "" << "" << app << false << 0x20001u;
        QTest::newRow("help topic") << "MS_WINTOPIC" << 0u << "" << "" << app << false << 0x10001u;
        QTest::newRow("edit, vertical bar") << "Edit" << V << "" << "" << app << false << 0x10002u;
        QTest::newRow("edit, horizontal bar") << "Edit" << H << "" << "" << app << false << 0x20001u;
        // A scroll box counts as having both bars whatever its style says. The next row sets one
        // bar and spells the class in capitals, and still expects 0x20002.
        QTest::newRow("scroll box") << "TScrollBox" << 0u << "" << "" << app << false << 0x20002u;
        QTest::newRow("scroll box with one bar") << "TSCROLLBOX" << V << "" << "" << app << false << 0x20002u;
        QTest::newRow("plain window") << "Pane" << 0u << "Frame" << "" << app << false << 0x80004u;
        // Same windows as the row before, with another executable: the horizontal half 0x80000
        // drops out and 0x4 remains.
        QTest::newRow("plain window, rundll32") << "Pane" << 0u << "Frame" << "" << rundll << false << 0x4u;
        // In Excel the class name outranks the style bits: V is set, yet the result is not the
        // ordinary 0x10002. The "elsewhere" row below runs the same class in another program and
        // does get 0x10002.
        QTest::newRow("excel: own class @") << "EXCEL@" << V << "" << "" << excel << false << 0x80010u;
        QTest::newRow("excel: parent class B") << "EXCEL7" << 0u << "EXCELB" << "" << excel << false << 0x80010u;
        QTest::newRow("excel: own class A") << "EXCELA" << V << "" << "" << excel << false << 0x10001u;
        QTest::newRow("excel: parent class A") << "EXCEL7" << 0u << "EXCELA" << "" << excel << false << 0x10001u;
        QTest::newRow("excel: own class 4") << "EXCEL4" << 0u << "" << "" << excel << false << 0x10001u;
        // A final 4 counts in the window's own class but not in the parent's, so this falls back
        // to the plain window value 0x80004.
        QTest::newRow("excel: parent class 4 counts not") << "EXCEL7" << 0u << "EXCEL4" << "" << excel << false
                                                          << 0x80004u;
        QTest::newRow("excel classes elsewhere") << "EXCEL@" << V << "" << "" << app << false << 0x10002u;
        // These three rows pin down that both conditions are needed: the 98 version numbers and
        // the SHELLDLL_DefView parent. Changing either one alone gives 0x80004.
        QTest::newRow("98: folder as web page") << "Internet Explorer_Server" << 0u << "SHELLDLL_DefView" << ""
                                                << app << true << 0x80010u;
        QTest::newRow("XP: folder as web page") << "Internet Explorer_Server" << 0u << "SHELLDLL_DefView" << ""
                                                << app << false << 0x80004u;
        QTest::newRow("98: browser elsewhere") << "Internet Explorer_Server" << 0u << "Shell Embedding" << "" << app
                                               << true << 0x80004u;
    }
    void classification()
    {
        QFETCH(QString, cls);
        QFETCH(uint, style);
        QFETCH(QString, parent);
        QFETCH(QString, top);
        QFETCH(QString, exe);
        QFETCH(bool, win98);
        QFETCH(uint, kind);
        SimDesktop desktop;
        // The arguments are platform, major and minor: 1, 4, 10 for the 98 rows and 2, 5, 1 for
        // all others. They are set before the library is loaded into the simulated process.
        desktop.setVersion(win98 ? 1 : 2, win98 ? 4 : 5, win98 ? 10 : 1);
        SimProcess p(desktop, 1, exe.toStdString());
        QVERIFY(p.load());
        Handle above = 0;
        // The chain is built from the outside in, because each window needs the handle of its
        // parent. With both names empty, above stays 0 and the tested window is created without a
        // parent.
        if (!top.isEmpty())
            above = desktop.addWindow(top.toStdString(), WS_VISIBLE, {0, 0, 800, 600});
        if (!parent.isEmpty())
            above = desktop.addWindow(parent.toStdString(), WS_VISIBLE, {0, 0, 800, 600}, above);
        const Handle w = desktop.addWindow(cls.toStdString(), WS_VISIBLE | style, {0, 0, 400, 300}, above);
        const ScrollTarget t = p.lib().scrollKindOf(w);
        // Compared as hexadecimal text so that a failure prints the value in the form the table
        // uses.
        QCOMPARE(QString::number(t.kind, 16), QString::number(kind, 16));
        // No scroll-bar control exists on this desktop, so the kind must come from classes,
        // styles, program and system alone, and both handles stay empty.
        QCOMPARE(t.vBar, Handle(0));
        QCOMPARE(t.hBar, Handle(0));
        // The vertical and horizontal halves on their own.
        Handle control = 1;
        // control starts at 1, so the comparison with 0 proves that the call clears it when it
        // finds nothing. The kind must equal the low half of the combined value: 0x80010 gives
        // 0x10.
        QCOMPARE(p.lib().vertScrollKind(w, &control), kind & 0xFFFF);
        QCOMPARE(control, Handle(0));
        // The horizontal kind stays in its high position and is not shifted down: 0x80010 gives
        // 0x80000 here, so the two halves can be joined with a plain OR.
        QCOMPARE(p.lib().horzScrollKind(w, &control), kind & 0xFFFF0000u);
    }

    void scrollBarSearch_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QList<Bar>>("bars");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<int>("chosen");  // index into bars, -1 for none
        // The pointer stands at (100, 50); the window is (0,0)-(300,200) inside a frame.
        const uint32_t V = WS_VISIBLE | SBS_VERT, Hz = WS_VISIBLE;
        // The choice depends on how these lie around (100, 50). Right edges are 166 for nearRight,
        // 266 for farRight and 36 for left, which is behind the pointer. low starts at y 120,
        // below the pointer. under spans x 90 to 130 and so covers 100, while beside starts at
        // 200.
        const Rect tall{280, 0, 296, 200}, nearRight{150, 0, 166, 200}, farRight{250, 0, 266, 200},
                   left{20, 0, 36, 200}, low{200, 120, 216, 300}, wide{0, 180, 300, 196}, under{90, 180, 130, 196},
                   beside{200, 180, 260, 196};
        QTest::newRow("one vertical child") << true << QList<Bar>{{'c', V, tall}} << false << 0;
        QTest::newRow("horizontal child is not vertical") << true << QList<Bar>{{'c', Hz, wide}} << false << -1;
        // The distances are 66 for nearRight and 166 for farRight, so the later bar replaces the
        // first. The next row reverses the order to show that creation order does not decide.
        QTest::newRow("nearer right edge wins") << true << QList<Bar>{{'c', V, farRight}, {'c', V, nearRight}}
                                                << false << 1;
        QTest::newRow("nearer right edge stays") << true << QList<Bar>{{'c', V, nearRight}, {'c', V, farRight}}
                                                 << false << 0;
        QTest::newRow("bar left of the pointer gives way") << true << QList<Bar>{{'c', V, left}, {'c', V, farRight}}
                                                           << false << 1;
        // Height outranks distance: low has the nearer right edge, 216 against 266, but spans y
        // 120 to 300 and misses the pointer at 50.
        QTest::newRow("bar at the pointer's height wins") << true << QList<Bar>{{'c', V, low}, {'c', V, farRight}}
                                                          << false << 1;
        QTest::newRow("bar away from the pointer's height loses") << true
                                                                  << QList<Bar>{{'c', V, farRight}, {'c', V, low}}
                                                                  << false << 0;
        // nearRight would win on distance if it were visible, so choosing tall proves the skip.
        // The disabled row below works the same way.
        QTest::newRow("hidden bar is skipped") << true << QList<Bar>{{'c', SBS_VERT, nearRight}, {'c', V, tall}}
                                               << false << 1;
        QTest::newRow("disabled bar is skipped") << true
                                                 << QList<Bar>{{'c', V | WS_DISABLED, nearRight}, {'c', V, tall}}
                                                 << false << 1;
        QTest::newRow("size box is no bar") << true << QList<Bar>{{'c', V | SBS_SIZEBOX, tall}} << false << -1;
        QTest::newRow("bar beside the window") << true << QList<Bar>{{'s', V, tall}} << false << 0;
        QTest::newRow("popup does not look beside itself") << true << QList<Bar>{{'s', V, tall}} << true << -1;
        QTest::newRow("grandchild found through the parent") << true << QList<Bar>{{'g', V, tall}} << false << 0;
        // The sibling is created first and its right edge is nearer, 166 against 296, yet the
        // window's own child is taken. Siblings matter when the window has no bar of its own.
        QTest::newRow("own bar first") << true << QList<Bar>{{'s', V, nearRight}, {'c', V, tall}} << false << 1;
        // Style 0 makes the child invisible. It is not returned, but it also keeps the visible
        // sibling bar from being used, so the result is none.
        QTest::newRow("hidden own bar stops the search") << false << QList<Bar>{{'c', 0, wide}, {'s', Hz, wide}}
                                                         << false << -1;
        QTest::newRow("horizontal: first bar") << false << QList<Bar>{{'c', Hz, beside}} << false << 0;
        QTest::newRow("horizontal: bar under the pointer wins") << false
                                                                << QList<Bar>{{'c', Hz, beside}, {'c', Hz, under}}
                                                                << false << 1;
        QTest::newRow("horizontal: bar away from the pointer loses") << false
                                                                     << QList<Bar>{{'c', Hz, under}, {'c', Hz, beside}}
                                                                     << false << 0;
        QTest::newRow("horizontal: old class name") << false << QList<Bar>{{'c', Hz, wide, "HScrollBar"}} << false
                                                    << 0;
        QTest::newRow("horizontal: class in lower case") << false << QList<Bar>{{'c', Hz, wide, "scrollbar"}}
                                                         << false << 0;
        QTest::newRow("other class") << false << QList<Bar>{{'c', Hz, wide, "Static"}} << false << -1;
    }
    void scrollBarSearch()
    {
        QFETCH(bool, vertical);
        QFETCH(QList<Bar>, bars);
        QFETCH(bool, popup);
        QFETCH(int, chosen);
        Desk d;
        const Handle frame = d.window("Frame", WS_VISIBLE, {0, 0, 400, 300});
        // The popup keeps the frame as its parent, so WS_POPUP is the sole difference from the
        // ordinary case.
        const Handle w = d.window("Pane", WS_VISIBLE | (popup ? WS_POPUP : 0), {0, 0, 300, 200}, frame);
        const Handle inner = d.window("Inner", WS_VISIBLE, {0, 0, 300, 200}, w);
        QList<Handle> handles;
        for (const Bar& b : bars) {
            const Handle parent = b.relation == 'c' ? w : b.relation == 'g' ? inner : frame;
            // Handles are collected in table order, which is what lets chosen index them directly.
            handles << d.window(b.cls, b.style, b.rect, parent);
        }
        // The pointer must be in place before the search, since the rows with several bars are
        // decided by its position.
        d.desktop.cursor = Point{100, 50};
        const Handle found = vertical ? d.lib().findVertScrollBar(w) : d.lib().findHorzScrollBar(w);
        QCOMPARE(found, chosen < 0 ? Handle(0) : handles[chosen]);
        // The classification names the same control.
        Handle control = 0;
        const uint32_t kind = vertical ? d.lib().vertScrollKind(w, &control) : d.lib().horzScrollKind(w, &control);
        QCOMPARE(control, found);
        // The kind is checked just when a control was found. Without one it follows from class and
        // style, which classification() covers.
        if (found)
            QCOMPARE(kind, uint32_t(vertical ? SCROLL_V_CONTROL : SCROLL_H_CONTROL));
    }

    // With a bar in each direction, neither may displace the other: the kind is the OR of both
    // control values, and each handle must land in its own field.
    void bothControlsAreKept()
    {
        Desk d;
        const Handle w = d.window("Pane", WS_VISIBLE, {0, 0, 300, 200});
        const Handle v = d.window("ScrollBar", WS_VISIBLE | SBS_VERT, {280, 0, 296, 180}, w);
        const Handle h = d.window("ScrollBar", WS_VISIBLE, {0, 180, 280, 196}, w);
        const ScrollTarget t = d.lib().scrollKindOf(w);
        QCOMPARE(t.kind, uint32_t(SCROLL_V_CONTROL | SCROLL_H_CONTROL));
        QCOMPARE(t.vBar, v);
        QCOMPARE(t.hBar, h);
    }
};

// Runs the tests without creating an application object. The moc include after it is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestClassify)
#include "tst_classify.moc"
