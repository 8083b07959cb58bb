// The workshop board window on the offscreen platform: loading for each scope, dragging with the
// mouse, the letter toggles, alignment, and Print with its hand-over to printing.

#include "app/navigation/Navigation.h"
#include "board/BoardData.h"
#include "board/BoardWindows.h"
#include "board/frmDragDrop.h"
#include "platform/db/DataSource.h"
#include "platform/db/UserFiles.h"
#include "platform/files/Folders.h"
#include "session/Navigator.h"
#include "session/PrintRequest.h"
#include "tests/support/DataFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QtTest>

using namespace board;
using testsupport::peek;

namespace {

void sql(const QString& file, const QString& statement, const QVariantList& params = {})
{
    testsupport::runPlain(file, statement, params);
}

// The board request as whom-to-print hands it on: the scope chosen, for one group the group.
session::PrintRequest boardRequest(int scope, qint16 group = 0)
{
    session::PrintRequest request;
    request.requestSource = session::RequestSource::Board;
    request.printScope = session::PrintScope(scope);
    request.groupID = group;
    return request;
}

std::unique_ptr<frmDragDrop> openBoard(int scope, qint16 group = 0)
{
    std::unique_ptr<QWidget> window = makeDragDropWindow(boardRequest(scope, group));
    auto* board = qobject_cast<frmDragDrop*>(window.get());
    if (!board)
        return nullptr;
    window.release();
    return std::unique_ptr<frmDragDrop>(board);
}

PersonLabel* label(frmDragDrop* w, int n)
{
    return w->findChild<PersonLabel*>(QStringLiteral("Text1_%1").arg(n));
}

QStringList captions(frmDragDrop* w)
{
    QStringList list;
    for (int n = 1; n <= w->labelCount(); ++n)
        list << label(w, n)->text();
    return list;
}

// Shows the board at a size where every box is in view (the offscreen screen is small).
void showLarge(frmDragDrop* w)
{
    w->setWindowState(Qt::WindowNoState);
    w->resize(1300, 800);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

// Shows the board at its design size (14805 x 10470 twips), as the person first sees it.
void showAtDesignSize(frmDragDrop* w)
{
    w->setWindowState(Qt::WindowNoState);
    const QPoint design = frmDragDrop::toPixels(QPoint(kBoardWidth, kBoardHeight));
    w->resize(design.x(), design.y());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->size(), QSize(design.x(), design.y()));
}

// Saves what the person sees when the tests are asked for pictures.
void saveShot(QWidget* w, const QString& name)
{
    const QString shots = qEnvironmentVariable("QZRM_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        QVERIFY(w->grab().save(files::join(shots, name + QStringLiteral(".png"))));
}

// Whether a label shows its whole text: the text's width in the label's font against the room
// inside its frame.
bool showsWholeText(const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    return metrics.horizontalAdvance(label->text()) <= label->contentsRect().width() - 2 * label->margin()
           && metrics.height() <= label->contentsRect().height();
}

// The same for a one-line box: the room the style leaves inside its frame, less the two pixels a
// side that a line edit keeps clear of its text.
bool showsWholeText(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect inside = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box)
                             .marginsRemoved(box->textMargins());
    return QFontMetrics(box->font()).horizontalAdvance(box->text()) <= inside.width() - 2 * 2;
}

// Adds `count` people to group 3 whose four letters vary from one person to the next, so each
// letter's count grows by about half of `count`.
void addPeople(const QString& file, int count)
{
    if (count <= 0)
        return;
    sql(file,
        "INSERT INTO MBTI (GroupID, LAST_NAME, GENDER, EI, EISCORE, SN, SNSCORE, TF, TFSCORE, JP, JPSCORE) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "SELECT 3, printf('Q%04d', i), 'F', CASE i % 2 WHEN 0 THEN 'E' ELSE 'I' END, 21, "
        "CASE (i / 2) % 2 WHEN 0 THEN 'S' ELSE 'N' END, 33, CASE (i / 4) % 2 WHEN 0 THEN 'T' ELSE 'F' END, 15, "
        "CASE (i / 8) % 2 WHEN 0 THEN 'J' ELSE 'P' END, 9 FROM n",
        {count});
}

// Drags label n: presses at `grab` inside it, moves half-way, then to `target` (pixels on the
// board), and releases there. Returns where the corner should land in twips.
QPoint drag(frmDragDrop* w, int n, QPoint target, QPoint grab = QPoint(12, 6))
{
    PersonLabel* l = label(w, n);
    const QPoint origin = l->mapTo(w->board(), QPoint(0, 0));
    const QPoint release = target - origin;
    const QPoint expected = w->labelCorner(n) + (release - grab) * 15;
    QTest::mousePress(l, Qt::LeftButton, {}, grab);
    QTest::mouseMove(l, (grab + release) / 2);
    QTest::mouseMove(l, release);
    QTest::mouseRelease(l, Qt::LeftButton, {}, release);
    return expected;
}

// Every count box shows the number of labels whose corner lies in its box, and every label
// stands where the model has it.
void checkCountsMatchCorners(frmDragDrop* w)
{
    QCOMPARE(w->shownBoxCounts(), boxCounts(w->labelCorners()));
    for (int n = 1; n <= w->labelCount(); ++n)
        QCOMPARE(label(w, n)->pos(), frmDragDrop::toPixels(w->labelCorner(n)));
}

int shown(frmDragDrop* w, char letter)
{
    return w->findChild<QLineEdit*>(QStringLiteral("txt%1Total").arg(letter))->text().toInt();
}

// Board pixels of a twips point.
QPoint px(int x, int y)
{
    return frmDragDrop::toPixels(QPoint(x, y));
}

}  // namespace

class TestFrmDragDrop : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testsupport::TestEnvironment> env;
    QString dataFile;

private slots:
    // The windows under test open windows of other subsystems through the navigation.
    // Every test starts from the real windows: a test may put a stand-in in their place.
    void init()
    {
        app::registerWindows();
        env = std::make_unique<testsupport::TestEnvironment>();
        dataFile = testsupport::makeLinkedFrontEnd();
        QVERIFY(!dataFile.isEmpty());
        // Letters left over from an earlier board; opening a board resets them all.
        sql(dataFile, "UPDATE MBTI SET Field6 = 'E'");
        session::resetPrintRequest();
    }
    void cleanup()
    {
        env.reset();
        session::resetPrintRequest();
    }

    void loadsTheScope_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one group") << 2 << 2 << "" << QStringList{"Berg", "Dahl"};
        QTest::newRow("other group") << 2 << 3 << "" << QStringList{"Falk"};
        QTest::newRow("empty group") << 2 << 9 << "" << QStringList{};
        QTest::newRow("everyone") << 4 << 0 << "" << QStringList{"Berg", "Dahl", "Falk"};
        QTest::newRow("ticked group") << 6 << 0 << "UPDATE Groups SET PrintGroup = -1 WHERE GroupID = 3"
                                      << QStringList{"Falk"};
        QTest::newRow("no ticked group") << 6 << 0 << "" << QStringList{};
        QTest::newRow("ticked person") << 7 << 0 << "UPDATE MBTI SET PrintIndividual = -1 WHERE LAST_NAME = 'Dahl'"
                                       << QStringList{"Dahl"};
        QTest::newRow("company selects nobody") << 3 << 0 << "" << QStringList{};
    }
    void loadsTheScope()
    {
        QFETCH(int, scope);
        QFETCH(int, group);
        QFETCH(QString, ticks);
        QFETCH(QStringList, names);
        if (!ticks.isEmpty())
            sql(dataFile, ticks);
        auto w = openBoard(scope, qint16(group));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Drag and Drop"));
        QCOMPARE(w->labelCount(), names.size());
        const QStringList shownCaptions = captions(w.get());
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(shownCaptions[i].contains(names[i]), qPrintable(shownCaptions[i]));
        // Every person of the data file is reset, whoever is on the board.
        QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM MBTI WHERE Field6 = 'X'").toInt(), 3);
        for (int i = 0; i < kLetters; ++i)
            QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txt%1Total").arg(letterAt(i)))->text(), "0");
        QVERIFY(!w->findChild<QWidget*>("cmdPrintPrevious")->isVisibleTo(w.get()));
        QVERIFY(w->findChild<QWidget*>("cmdAlignment")->isVisibleTo(w.get()));
    }

    void labelsShowTheirPeople()
    {
        auto w = openBoard(4);
        QVERIFY(w);
        // Berg ENFP (F), Dahl ISTJ (M), Falk INTJ (F) in the fixture.
        QCOMPARE(w->labelCorner(1), QPoint(9200, 260));
        QCOMPARE(w->labelCorner(3), QPoint(9200, 780));
        QCOMPARE(label(w.get(), 1)->geometry().topLeft(), px(9200, 260));
        QCOMPARE(label(w.get(), 1)->width(), 200);
        QVERIFY(label(w.get(), 1)->styleSheet().contains("#ff0000"));
        QVERIFY(label(w.get(), 2)->styleSheet().contains("#0000ff"));
        const QStringList counts = [&] {
            QStringList l;
            for (int i = 0; i < kLetters; ++i)
                l << w->findChild<QLabel*>(QStringLiteral("Label3_%1").arg(i))->text();
            return l;
        }();
        QCOMPARE(counts, (QStringList{" 1", " 1", " 2", " 2", " 2", " 2", " 1", " 1"}));
    }

    // The letter counts under the toggles show all their digits, one to three, each under its own
    // toggle and clear of its neighbours.
    void letterCountsShowWhole_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("countE");
        QTest::newRow("one digit") << 0 << " 1";
        QTest::newRow("two digits") << 40 << " 21";
        QTest::newRow("three digits") << 240 << "121";
    }
    void letterCountsShowWhole()
    {
        QFETCH(int, added);
        QFETCH(QString, countE);
        addPeople(dataFile, added);
        auto w = openBoard(4);
        QVERIFY(w);
        showAtDesignSize(w.get());
        saveShot(w.get(), QStringLiteral("board-counts-%1").arg(added));
        QCOMPARE(w->findChild<QLabel*>("Label3_0")->text(), countE);
        QRect previous;
        int previousTextEnd = -100;
        for (int i = 0; i < kLetters; ++i) {
            auto* count = w->findChild<QLabel*>(QStringLiteral("Label3_%1").arg(i));
            const QRect toggle = w->findChild<QPushButton*>(QStringLiteral("SSCommand1_%1").arg(i))->geometry();
            QVERIFY2(showsWholeText(count), qPrintable(count->text()));
            const int middle = count->geometry().center().x();
            QVERIFY(middle >= toggle.left() && middle <= toggle.right());
            QVERIFY(!count->geometry().intersects(previous));
            previous = count->geometry();
            // Two counts side by side read as two numbers: their texts stand apart.
            const int advance = QFontMetrics(count->font()).horizontalAdvance(count->text());
            const int textStart = count->geometry().left() + (count->contentsRect().width() - advance) / 2;
            QVERIFY2(textStart - previousTextEnd >= 3, qPrintable(count->text()));
            previousTextEnd = textStart + advance;
        }
    }

    // A box holding a hundred people or more shows its count whole, clear of the box frames.
    void boxCountsShowWhole()
    {
        addPeople(dataFile, 99);
        auto w = openBoard(2, 3);
        QVERIFY(w);
        QCOMPARE(w->labelCount(), 100);
        showLarge(w.get());
        for (int n = 1; n <= 100; ++n)
            drag(w.get(), n, px(n % 2 ? 1200 : 5800, 1500));
        QCOMPARE(shown(w.get(), 'E'), 50);
        for (int n = 2; n <= 100; n += 2)
            drag(w.get(), n, px(1300, 1600));
        saveShot(w.get(), QStringLiteral("board-box-counts"));
        QCOMPARE(w->findChild<QLineEdit*>("txtETotal")->text(), QStringLiteral("100"));
        for (int i = 0; i < kLetters; ++i) {
            auto* box = w->findChild<QLineEdit*>(QStringLiteral("txt%1Total").arg(letterAt(i)));
            QVERIFY2(showsWholeText(box), qPrintable(box->objectName()));
            for (int j = 0; j < kLetters; ++j)
                QVERIFY(!box->geometry().intersects(w->findChild<QWidget*>(QStringLiteral("Shape1_%1").arg(j))->geometry()));
        }
    }

    // The record navigator of the board shows its caption whole beside its four buttons, clear of
    // the Cancel button.
    void navigatorShowsItsCaption()
    {
        auto w = openBoard(4);
        QVERIFY(w);
        showAtDesignSize(w.get());
        auto* navigator = w->findChild<QWidget*>("adoMBTI");
        QVERIFY(navigator && navigator->isVisible());
        saveShot(navigator, QStringLiteral("board-navigator"));
        auto* caption = navigator->findChild<QLabel*>("navCaption");
        QCOMPARE(caption->text(), QStringLiteral("Data1"));
        QVERIFY2(showsWholeText(caption), qPrintable(QStringLiteral("%1 pixels for the caption")
                                                         .arg(caption->contentsRect().width())));
        QVERIFY(navigator->rect().contains(caption->geometry()));
        for (const char* name : {"navFirst", "navPrevious", "navNext", "navLast"}) {
            auto* button = navigator->findChild<QToolButton*>(QLatin1String(name));
            QVERIFY2(button->isVisible() && button->width() >= button->iconSize().width(), name);
            QVERIFY2(navigator->rect().contains(button->geometry()), name);
            QVERIFY2(!button->geometry().intersects(caption->geometry()), name);
        }
        QVERIFY(!navigator->geometry().intersects(w->findChild<QWidget*>("cmdExit")->geometry()));
        QVERIFY(w->board()->rect().contains(navigator->geometry()));
    }

    // At the design size the board needs no scroll bars until the people overflow it.
    void scrollBarsOnlyWhenNeeded_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("bars");
        QTest::newRow("three people") << 0 << false;
        QTest::newRow("thirty people") << 27 << false;
        QTest::newRow("eighty-five people") << 82 << true;
    }
    void scrollBarsOnlyWhenNeeded()
    {
        QFETCH(int, added);
        QFETCH(bool, bars);
        addPeople(dataFile, added);
        auto w = openBoard(4);
        QVERIFY(w);
        showAtDesignSize(w.get());
        saveShot(w.get(), QStringLiteral("board-design-size-%1").arg(added + 3));
        auto* scroll = w->findChild<QScrollArea*>("boardScroll");
        QCOMPARE(scroll->horizontalScrollBar()->isVisible(), bars);
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), bars);
        if (!bars) {
            // Every label and control stands in full view.
            const QRect view = scroll->viewport()->rect();
            for (QWidget* child : w->board()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect shown(child->mapTo(scroll->viewport(), QPoint(0, 0)), child->size());
                QVERIFY2(!child->isVisible() || view.contains(shown), qPrintable(child->objectName()));
            }
        }
    }

    // The whole window is the board: a label dropped anywhere in it, also beyond the design size,
    // lands where it was dropped.
    void dropsAnywhereInTheWindow()
    {
        auto w = openBoard(4);
        QVERIFY(w);
        showLarge(w.get());
        auto* scroll = w->findChild<QScrollArea*>("boardScroll");
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        const QPoint farRight(w->width() - 60, w->height() - 40);
        QVERIFY(farRight.x() > frmDragDrop::toPixels(QPoint(kBoardWidth, 0)).x());
        const QPoint expected = drag(w.get(), 1, farRight);
        QCOMPARE(w->labelCorner(1), expected);
        checkCountsMatchCorners(w.get());
    }

    void dragging()
    {
        auto w = openBoard(4);
        QVERIFY(w);
        showLarge(w.get());
        const QPoint start = w->labelCorner(1);
        const QString caption = label(w.get(), 1)->text();

        // A click without movement: nothing moves, nothing counts.
        QTest::mouseClick(label(w.get(), 1), Qt::LeftButton, {}, QPoint(30, 8));
        QCOMPARE(w->labelCorner(1), start);
        QCOMPARE(w->shownBoxCounts(), (std::array<int, kLetters>{}));
        checkCountsMatchCorners(w.get());

        // Into E, then from E into I.
        QPoint expected = drag(w.get(), 1, px(1200, 1500));
        QCOMPARE(w->labelCorner(1), expected);
        QCOMPARE(shown(w.get(), 'E'), 1);
        checkCountsMatchCorners(w.get());
        expected = drag(w.get(), 1, px(6000, 1500));
        QCOMPARE(w->labelCorner(1), expected);
        QCOMPARE(shown(w.get(), 'E'), 0);
        QCOMPARE(shown(w.get(), 'I'), 1);
        checkCountsMatchCorners(w.get());

        // Label 2 dropped over label 1: it lands at the pointer, both count for I by their corners.
        const QPoint overLabel1 = label(w.get(), 1)->mapTo(w->board(), QPoint(100, 8));
        expected = drag(w.get(), 2, overLabel1, QPoint(5, 5));
        QCOMPARE(w->labelCorner(2), expected);
        QCOMPARE(shown(w.get(), 'I'), 2);
        checkCountsMatchCorners(w.get());

        // A drop in the band between the columns counts for no box; the label stays there.
        expected = drag(w.get(), 2, px(4700, 2000), QPoint(1, 1));
        QCOMPARE(w->labelCorner(2), expected);
        QCOMPARE(hitTest(expected), -1);
        QCOMPARE(shown(w.get(), 'I'), 1);
        checkCountsMatchCorners(w.get());

        // Released off the board: the label stays where it stood, the counts as they were.
        const QPoint before = w->labelCorner(1);
        drag(w.get(), 1, QPoint(-40, -40));
        QCOMPARE(w->labelCorner(1), before);
        QCOMPARE(shown(w.get(), 'I'), 1);
        checkCountsMatchCorners(w.get());

        // Captions never change by dragging.
        QCOMPARE(label(w.get(), 1)->text(), caption);
    }

    void feedbackWhileDragging()
    {
        auto w = openBoard(4);
        QVERIFY(w);
        showLarge(w.get());
        auto* ghost = w->findChild<QLabel*>("dragFeedback");
        QVERIFY(ghost);
        PersonLabel* l = label(w.get(), 1);
        const QPoint origin = l->mapTo(w->board(), QPoint(0, 0));
        QTest::mousePress(l, Qt::LeftButton, {}, QPoint(10, 5));
        const QPoint overP = px(6000, 8000) - origin + QPoint(10, 5);
        QTest::mouseMove(l, overP);
        QVERIFY(ghost->isVisible());
        QCOMPARE(ghost->text(), l->text());
        QCOMPARE(ghost->pos(), px(6000, 8000));
        QVERIFY(w->findChild<QWidget*>("Shape1_7")->styleSheet().contains("3px"));
        // The label itself waits for the drop.
        QCOMPARE(w->labelCorner(1), QPoint(9200, 260));
        QTest::mouseRelease(l, Qt::LeftButton, {}, overP);
        QVERIFY(!ghost->isVisible());
        QVERIFY(!w->findChild<QWidget*>("Shape1_7")->styleSheet().contains("3px"));
        QCOMPARE(shown(w.get(), 'P'), 1);
    }

    void togglesRebuildCaptions()
    {
        auto w = openBoard(2, 2);
        QVERIFY(w);
        showLarge(w.get());
        drag(w.get(), 1, px(1200, 1500));
        const QStringList before = captions(w.get());
        const auto corners = w->labelCorners();
        for (int i : {0, 1, 2, 3, 5, 6, 7})  // everything but I
            w->findChild<QPushButton*>(QStringLiteral("SSCommand1_%1").arg(i))->click();
        // Dahl is ISTJ with I 19 in the fixture; Berg has no I.
        const QStringList onlyI = captions(w.get());
        QVERIFY2(onlyI[0].startsWith(QStringLiteral("   Berg")) && onlyI[0].endsWith(QStringLiteral("Berg   ")),
                 qPrintable(onlyI[0]));
        QVERIFY2(onlyI[1].startsWith(QStringLiteral("   Dahl - I")), qPrintable(onlyI[1]));
        QVERIFY(w->findChild<QPushButton*>("SSCommand1_0")->styleSheet().contains("255, 0, 0"));
        QCOMPARE(w->labelCorners(), corners);
        QCOMPARE(shown(w.get(), 'E'), 1);
        QCOMPARE(w->findChild<QLabel*>("Label3_4")->text(), QStringLiteral(" 1"));
        for (int i : {0, 1, 2, 3, 5, 6, 7})
            w->findChild<QPushButton*>(QStringLiteral("SSCommand1_%1").arg(i))->click();
        QCOMPARE(captions(w.get()), before);
        QVERIFY(w->findChild<QPushButton*>("SSCommand1_0")->styleSheet().contains("0, 0, 0"));
    }

    void alignmentFollowsLabelOne()
    {
        auto w = openBoard(4);
        QVERIFY(w);
        auto* alignment = w->findChild<QPushButton*>("cmdAlignment");
        label(w.get(), 2)->setAlignment(Qt::AlignLeft);  // label 1 alone decides
        alignment->click();
        for (int n = 1; n <= 3; ++n)
            QVERIFY(label(w.get(), n)->alignment().testFlag(Qt::AlignLeft));
        alignment->click();
        for (int n = 1; n <= 3; ++n)
            QVERIFY(label(w.get(), n)->alignment().testFlag(Qt::AlignHCenter));
        QCOMPARE(w->labelCorner(1), QPoint(9200, 260));
    }

    void printWritesLettersAndHandsOver()
    {
        auto w = openBoard(2, 2);
        QVERIFY(w);
        showLarge(w.get());
        drag(w.get(), 2, px(6000, 8000));  // Dahl into P
        // The printing options dialog stands in as a window that keeps the request it is handed.
        std::optional<session::PrintRequest> handed;
        session::registerWindow(session::Window::HowManyPrint, [&](const session::PrintRequest& r, const db::Connection&) {
            handed = r;
            auto options = std::make_unique<QWidget>();
            options->setObjectName(QStringLiteral("frmHowManyPrint"));
            return options;
        });
        env->ui().onWindow("frmHowManyPrint", [](QWidget*) {});
        w->findChild<QPushButton*>("cmdPrint")->click();
        QCOMPARE(env->ui().windowsShown(), QStringList{"frmHowManyPrint"});
        QVERIFY(handed);
        QCOMPARE(handed->requestSource, session::RequestSource::Board);
        QCOMPARE(handed->printScope, session::PrintScope::Group);
        QCOMPARE(handed->reportNumber, qint16(0));
        QVERIFY(!w->isVisible());
        QCOMPARE(peek(dataFile, "SELECT Field6 FROM MBTI WHERE LAST_NAME = 'Dahl'").toString(), "P");
        QCOMPARE(peek(dataFile, "SELECT Field6 FROM MBTI WHERE LAST_NAME = 'Berg'").toString(), "X");
        QCOMPARE(peek(dataFile, "SELECT Field6 FROM MBTI WHERE LAST_NAME = 'Falk'").toString(), "X");
    }

    void printFailureKeepsTheBoard()
    {
        auto w = openBoard(2, 2);
        QVERIFY(w);
        // A data file that refuses the write of one letter stands for one that cannot be written
        // (changed by another program while the board is open: the program makes no such file).
        sql(dataFile, "CREATE TRIGGER refuse BEFORE UPDATE OF Field6 ON MBTI WHEN NEW.Field6 = 'P' "
                      "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END");
        showLarge(w.get());
        drag(w.get(), 1, px(1200, 1500));  // Berg into E, written first
        drag(w.get(), 2, px(6000, 8000));  // Dahl into P, refused
        w->findChild<QPushButton*>("cmdPrint")->click();
        QCOMPARE(env->ui().boxes().size(), 1);
        QVERIFY(env->ui().lastBox().text.contains("could not be saved"));
        QVERIFY(env->ui().lastBox().text.contains("readonly"));
        QVERIFY(env->ui().windowsShown().isEmpty());
        QVERIFY(w->isVisible());
        // Nothing half-written.
        QCOMPARE(peek(dataFile, "SELECT Field6 FROM MBTI WHERE LAST_NAME = 'Berg'").toString(), "X");
        QCOMPARE(shown(w.get(), 'E'), 1);
    }

    // Another copy of the program stored letters (or deleted a person) after this board opened:
    // Print asks before it writes this board's letters over them, and writes nothing on No.
    void printOverAnotherCopysLetters_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("berg");  // her letter in the file afterwards
        QTest::addColumn<bool>("printed");
        QTest::newRow("Yes writes over them") << int(ui::Answer::Yes) << "E" << true;
        QTest::newRow("No keeps the board open") << int(ui::Answer::No) << "S" << false;
    }
    void printOverAnotherCopysLetters()
    {
        QFETCH(int, answer);
        sql(dataFile, "INSERT INTO MBTI (GroupID, LAST_NAME, GENDER, EI, EISCORE) VALUES (2, 'Gray', 'F', 'E', 11)");
        auto w = openBoard(2, 2);
        QVERIFY(w);
        showLarge(w.get());
        drag(w.get(), 1, px(1200, 1500));  // Berg into E
        drag(w.get(), 2, px(6000, 8000));  // Dahl into P
        drag(w.get(), 3, px(1200, 1500));  // Gray into E
        sql(dataFile, "UPDATE MBTI SET Field6 = 'S' WHERE LAST_NAME = 'Berg'");
        sql(dataFile, "DELETE FROM MBTI WHERE LAST_NAME = 'Dahl'");
        // Another field of Gray's record: her box may no longer be right either.
        sql(dataFile, "UPDATE MBTI SET EISCORE = 27 WHERE LAST_NAME = 'Gray'");
        env->ui().onWindow("frmHowManyPrint", [](QWidget*) {});
        env->ui().answer(ui::Answer(answer));
        w->findChild<QPushButton*>("cmdPrint")->click();
        QCOMPARE(env->ui().boxes().size(), 1);
        const ui::ShownBox box = env->ui().lastBox();
        QCOMPARE(box.text, QString("These people were changed elsewhere since the board opened, perhaps in another "
                                   "copy of the program, so nothing was saved:\n\nBerg: now \"S\", this board \"E\"\n"
                                   "Dahl: deleted elsewhere\nGray: record changed elsewhere, this board \"E\"\n\n"
                                   "Save this board's letters over them and print?\nYes saves them (people deleted "
                                   "elsewhere are left out); No saves nothing, and the board stays open."));
        QCOMPARE(box.buttons, ui::Buttons::YesNo);
        QFETCH(QString, berg);
        QCOMPARE(peek(dataFile, "SELECT Field6 FROM MBTI WHERE LAST_NAME = 'Berg'").toString(), berg);
        QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Dahl'").toInt(), 0);
        QCOMPARE(peek(dataFile, "SELECT Field6 || ' ' || EISCORE FROM MBTI WHERE LAST_NAME = 'Gray'").toString(),
                 berg == "E" ? "E 27" : "X 27");
        QFETCH(bool, printed);
        QCOMPARE(env->ui().windowsShown(), printed ? QStringList{"frmHowManyPrint"} : QStringList{});
        QCOMPARE(w->isVisible(), !printed);
    }

    void printPreviousWritesNothing()
    {
        auto w = openBoard(4);
        QVERIFY(w);
        showLarge(w.get());
        drag(w.get(), 1, px(1200, 1500));
        env->ui().onWindow("frmHowManyPrint", [](QWidget*) {});
        w->findChild<QPushButton*>("cmdPrintPrevious")->click();
        QCOMPARE(env->ui().windowsShown(), QStringList{"frmHowManyPrint"});
        QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM MBTI WHERE Field6 = 'X'").toInt(), 3);
    }

    void cancelEndsTheRequest()
    {
        auto w = openBoard(2, 3);
        QVERIFY(w);
        showLarge(w.get());
        drag(w.get(), 1, px(1200, 1500));
        w->findChild<QPushButton*>("cmdExit")->click();
        QVERIFY(!w->isVisible());
        QVERIFY(env->ui().windowsShown().isEmpty());
        QCOMPARE(peek(dataFile, "SELECT COUNT(*) FROM MBTI WHERE Field6 = 'X'").toInt(), 3);
    }

    void moreThanEightyPeople()
    {
        for (int i = 1; i <= 85; ++i)
            sql(dataFile, "INSERT INTO MBTI (GroupID, LAST_NAME, GENDER, EI, EISCORE) VALUES (3, ?, 'F', 'E', ?)",
                {QStringLiteral("Z%1").arg(i, 3, 10, QLatin1Char('0')), i});
        auto w = openBoard(2, 3);
        QVERIFY(w);
        QCOMPARE(w->labelCount(), 86);
        QCOMPARE(w->labelCorner(80), QPoint(12300, 10400));
        QCOMPARE(w->labelCorner(81), QPoint(15400, 260));
        QCOMPARE(w->labelCorner(86), QPoint(15400, 1560));
        QVERIFY(w->board()->width() >= label(w.get(), 86)->geometry().right());
        QCOMPARE(w->findChild<QLabel*>("Label3_0")->text(), QStringLiteral(" 85"));
        // The last label can be dragged into a box like any other (the board scrolls).
        showLarge(w.get());
        w->resize(2000, 800);
        QTest::qWait(10);
        drag(w.get(), 86, px(1200, 1500));
        QCOMPARE(shown(w.get(), 'E'), 1);
        checkCountsMatchCorners(w.get());
    }

    void unopenableDataFile()
    {
        QFile::remove(db::frontEndPath());
        QVERIFY(!makeDragDropWindow(boardRequest(int(session::PrintScope::Everyone))));
        QCOMPARE(env->ui().boxes().size(), 1);
        QVERIFY(env->ui().lastBox().text.startsWith("The workshop board cannot be opened"));
    }

    void demonstrationBoard()
    {
        // The demonstration file, laid out as a trainer would; saved as a picture on request.
        const QString demo = files::join(files::programFolder(), "demo/Sample.mdb");
        QVERIFY(QFile::exists(demo));
        const QString copy = files::join(files::dataFolder(), "Demo.mdb");
        QVERIFY(QFile::copy(demo, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(db::frontEndPath());
        QVERIFY(testsupport::makeFrontEnd(db::frontEndPath(), copy));
        const qint16 group = qint16(peek(copy, "SELECT GroupID FROM MBTI GROUP BY GroupID ORDER BY COUNT(*) DESC LIMIT 1").toInt());
        auto w = openBoard(2, group);
        QVERIFY(w);
        QVERIFY(w->labelCount() > 3);
        showLarge(w.get());
        w->resize(1000, 720);
        QTest::qWait(10);
        // Each person into the box of one of their letters, a dichotomy at a time, spread down it.
        std::array<int, kLetters> placed{};
        for (int n = 1; n <= w->labelCount(); ++n) {
            const Person& person = w->people()[n - 1];
            const int row = (n - 1) % 4;
            const int box = holdsLetter(person, row) ? row : holdsLetter(person, row + 4) ? row + 4 : -1;
            if (box < 0)
                continue;
            const QPoint corner = boxCorner(box) + QPoint(300 + 400 * (placed[box] / 6), 100 + 300 * (placed[box] % 6));
            ++placed[box];
            drag(w.get(), n, frmDragDrop::toPixels(corner) + QPoint(12, 6));
        }
        QVERIFY(*std::max_element(placed.begin(), placed.end()) > 0);
        checkCountsMatchCorners(w.get());
        const QString shots = qEnvironmentVariable("QZRM_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(w->grab().save(files::join(shots, "board-demo.png")));
    }
};

QTEST_MAIN(TestFrmDragDrop)
#include "tst_frmdragdrop.moc"
