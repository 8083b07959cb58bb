/*
 * Drives text boxes tied to fields of a record set, the control that carries values between the
 * two, the date conversion helpers and the record navigator, using a real data file. Before each
 * test, init() builds that file and opens the people of group 2; cleanup() takes both down again.
 * The usual path is bind, reload to fill the boxes, put in text, open the record with edit(), then
 * let the control write the boxes and update the file. submit() does the last two steps in one
 * call. Tests then look at the record set, the boxes, or the file itself through peek().
 */
#include "platform/widgets/BoundControls.h"
#include "platform/db/DataSource.h"
#include "platform/widgets/RecordNavigator.h"
#include "platform/files/Folders.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"

#include <QSignalSpy>
#include <QtTest>

using widgets::BoundBox;
using testsupport::peek;

// Qt Test runs the private slots in turn on one object, so the members below are reused from test
// to test and have to be reset in between. A slot ending in _data supplies the rows for the slot
// of the same name.
class TestBoundControls : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::PlatformEnvironment> env;
    QSqlDatabase database;
    // Reads through the connection above, so it has to be closed before that connection is.
    db::RecordSet rs;

private slots:
    void init()
    {
        env = std::make_unique<testsupport::PlatformEnvironment>();
        const QString file = files::join(files::dataFolder(), "Bound.mdb");
        QVERIFY(testsupport::makeDataFile(file));
        QString error;
        database = db::openDataFile(file, &error);
        QVERIFY2(database.isOpen(), qPrintable(error));
        // The GroupID parameter limits the set to group 2. The navigator test counts on this: Berg
        // is then the first person and Dahl the last.
        QVERIFY(rs.open(database, testsupport::fixtureQuery("qryMBTI"), {{"GroupID", 2}}));
    }
    void cleanup()
    {
        // The order matters: the set lets go of the connection, the connection lets go of the
        // file, and the environment whose lifetime covers the file goes last.
        rs.close();
        db::closeConnection(database);
        // The default locale is process-wide. Resetting it here rather than at the end of the date
        // test also covers a check that fails there and returns early, which would leave later
        // tests with German or American dates.
        QLocale::setDefault(QLocale::c());
        env.reset();
    }

    void typingTakesOnlyTheBoxCharacters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The third argument lists the accepted characters, and case counts: from "xmQF" the x and
        // Q are dropped, while m and F stay.
        QTest::newRow("gender") << int(BoundBox::Text) << "mMfF" << "xmQF" << "mF";
        QTest::newRow("letter") << int(BoundBox::Text) << "EeIi" << "aEi" << "Ei";
        // A name box takes letters and spaces besides the listed punctuation, so just the final
        // digit 1 is lost.
        QTest::newRow("name") << int(BoundBox::Name) << ",-'." << "O'Neil-Smith, Jr.1" << "O'Neil-Smith, Jr.";
        // A minus sign is taken only in front: "-1a2-" loses the letter and the trailing sign,
        // leaving "-12".
        QTest::newRow("number") << int(BoundBox::Number) << "" << "-1a2-" << "-12";
        // An empty list puts no limit on a text box.
        QTest::newRow("free text") << int(BoundBox::Text) << "" << "any 1 thing!" << "any 1 thing!";
    }
    void typingTakesOnlyTheBoxCharacters()
    {
        QFETCH(int, kind);
        QFETCH(QString, characters);
        BoundBox box("b", "NOTES", BoundBox::Kind(kind), characters);
        QFETCH(QString, typed);
        // Real key events are sent, one for each character, so the box filters them as it would a
        // person's typing. No data control is needed for that.
        QTest::keyClicks(&box, typed);
        QTEST(box.text(), "shown");
    }

    // Raw texts reach the record apart: "" and " " as text, numbers as numbers, empty numbers and
    // dates as nothing.
    void boxesWriteTheirRawValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");
        // QString("") is empty but not null, so this row expects a stored empty text, whereas the
        // plain QVariant() further down expects a null field.
        QTest::newRow("empty text") << "NOTES" << int(BoundBox::Text) << "" << QVariant(QString(""));
        QTest::newRow("one space") << "NOTES" << int(BoundBox::Text) << " " << QVariant(QString(" "));
        QTest::newRow("0 as text") << "EI" << int(BoundBox::Text) << "0" << QVariant(QString("0"));
        QTest::newRow("00 as number") << "EISCORE" << int(BoundBox::Number) << "00" << QVariant(0);
        QTest::newRow("-1") << "EISCORE" << int(BoundBox::Number) << "-1" << QVariant(-1);
        QTest::newRow("empty number") << "EISCORE" << int(BoundBox::Number) << "" << QVariant();
        QTest::newRow("date") << "BIRTH_DATE" << int(BoundBox::Date) << "2020-02-29" << QVariant(QString("2020-02-29"));
        QTest::newRow("empty date") << "BIRTH_DATE" << int(BoundBox::Date) << "" << QVariant();
    }
    void boxesWriteTheirRawValues()
    {
        QFETCH(QString, field);
        QFETCH(int, kind);
        QFETCH(QString, text);
        widgets::DataControl data(&rs);
        BoundBox box("b", field, BoundBox::Kind(kind));
        data.bind(&box);
        box.setText(text);
        QVERIFY(rs.edit());
        QString error;
        QVERIFY2(data.writeBoxes(&error), qPrintable(error));
        QVERIFY2(rs.update(), qPrintable(rs.lastError()));
        // Reads the rows from the file again, so the checks below see what was stored and not what
        // was left in the pending record.
        QVERIFY(rs.requery());
        QFETCH(QVariant, stored);
        // Null is compared on its own because toString() gives an empty text for a null value and
        // for a stored "" alike.
        QCOMPARE(rs.value(field).isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(rs.value(field).toString(), stored.toString());
        else
            QVERIFY(rs.value(field).isNull());
        // Shown again as stored.
        data.reload();
        // A null field shows as an empty box. A number comes back in its stored form: "00" was
        // written as 0 and is shown as "0".
        QCOMPARE(box.text(), stored.isNull() ? QString() : stored.toString());
        QVERIFY(!data.isDirty());
    }

    // Writing one box must not put the half-written record back into the others: every box keeps
    // what was typed until the control reloads.
    void writingKeepsWhatIsTyped()
    {
        widgets::DataControl data(&rs);
        BoundBox notes("txtNotes", "NOTES", BoundBox::Text);
        BoundBox score("txtEIScore", "EISCORE", BoundBox::Number);
        BoundBox first("txtFirstName", "FIRST_NAME", BoundBox::Name);
        for (BoundBox* box : {&notes, &score, &first})
            data.bind(box);
        data.reload();
        notes.setText(" ");
        // The leading zero makes an early reload visible: the record takes the number 7, so a box
        // refilled during the write would show "7" and not "07".
        score.setText("07");
        first.setText("Anna");
        QVERIFY(rs.edit());
        QString error;
        QVERIFY2(data.writeBoxes(&error), qPrintable(error));
        QCOMPARE(notes.text(), QString(" "));
        QCOMPARE(score.text(), QString("07"));
        QCOMPARE(first.text(), QString("Anna"));
        QVERIFY2(rs.update(), qPrintable(rs.lastError()));
        data.reload();
        QCOMPARE(score.text(), QString("7"));
        QCOMPARE(first.text(), QString("Anna"));
        QCOMPARE(rs.value("NOTES").toString(), QString(" "));
    }

    // Save: the mapper takes every box into the pending record and submits it to the file. A
    // refusal keeps the record pending and every box as typed.
    void submitWritesTheRecord()
    {
        widgets::DataControl data(&rs);
        BoundBox notes("txtNotes", "NOTES", BoundBox::Text);
        BoundBox score("txtEIScore", "EISCORE", BoundBox::Number);
        BoundBox group("txtGroup", "GroupID", BoundBox::Number);
        for (BoundBox* box : {&notes, &score, &group})
            data.bind(box);
        data.reload();
        const QString file = files::join(files::dataFolder(), "Bound.mdb");
        // Looks the person up by PartID, so peek() reads the same row of the file after each
        // submit.
        const QString notesOf = QString("SELECT NOTES FROM MBTI WHERE PartID = %1").arg(rs.value("PartID").toInt());
        notes.setText("saved");
        score.setText("07");
        QVERIFY(rs.edit());
        QString error;
        QVERIFY2(data.submit(&error), qPrintable(error));
        QCOMPARE(rs.editMode(), db::RecordSet::EditMode::None);
        QCOMPARE(peek(file, notesOf).toString(), QString("saved"));
        // Swapping the column name turns the same query into one for the score, where "07" has
        // become 7.
        QCOMPARE(peek(file, QString(notesOf).replace("NOTES", "EISCORE")).toInt(), 7);
        QCOMPARE(score.text(), QString("07"));  // as typed, until the control reloads

        group.setText("77");  // no such group: the file refuses the record
        notes.setText("refused");
        // The successful submit ended the edit, so a new one has to be opened before the control
        // can write again.
        QVERIFY(rs.edit());
        QVERIFY(!data.submit(&error));
        QVERIFY2(error.startsWith("The record could not be saved"), qPrintable(error));
        QCOMPARE(rs.editMode(), db::RecordSet::EditMode::Edit);
        // The refused record is still pending. Cancelling drops its values but leaves the boxes
        // alone; only the reload below brings back "saved".
        rs.cancelUpdate();
        QCOMPARE(notes.text(), QString("refused"));
        QCOMPARE(group.text(), QString("77"));
        QCOMPARE(peek(file, notesOf).toString(), QString("saved"));
        data.reload();
        QCOMPARE(notes.text(), QString("saved"));
    }

    void aDateThatIsNoDate()
    {
        widgets::DataControl data(&rs);
        BoundBox box("txtBirthDate", "BIRTH_DATE", BoundBox::Date);
        data.bind(&box);
        data.reload();
        QCOMPARE(box.text(), QString("1970-03-04"));
        QSignalSpy invalid(&box, &BoundBox::invalidDate);
        box.setText("1970-02-30");
        // setText() does not emit editingFinished, so the signal is sent by hand to stand for
        // leaving the box. 30 February exists in no year, hence one invalidDate.
        emit box.editingFinished();
        QCOMPARE(invalid.count(), 1);
        QCOMPARE(box.text(), QString("1970-02-30"));  // kept, to be corrected
        // Not left through the box (no editing finished): the write refuses it.
        box.setText("31.31.");
        QVERIFY(rs.edit());
        QString error;
        QVERIFY(!data.writeBoxes(&error));
        QVERIFY(error.contains("not a valid date"));
        rs.cancelUpdate();

        // A stored text that is no date is shown as it stands, not nagged about, and kept.
        QVERIFY(rs.edit());
        // Set directly on the record, past the box and its date check, to get a text into the file
        // that the box would refuse.
        QVERIFY(rs.setValue("BIRTH_DATE", "spring 1970"));
        QVERIFY(rs.update());
        data.reload();
        QCOMPARE(box.text(), QString("spring 1970"));
        emit box.editingFinished();
        QCOMPARE(invalid.count(), 1);
        QVERIFY(rs.edit());
        // The write that refused "31.31." accepts this text, which is just what the record already
        // holds.
        QVERIFY(data.writeBoxes(&error));
        QCOMPARE(rs.value("BIRTH_DATE").toString(), QString("spring 1970"));
    }

    void datesShowInTheLocaleFormat()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(widgets::dateDisplayFormat(), QString("M/d/yyyy"));
        QCOMPARE(widgets::dateToDisplay(QString("1970-03-04")), QString("3/4/1970"));
        // Input is read in the display format as well as in the stored year-month-day form, and
        // both end as the stored form.
        QCOMPARE(widgets::dateFromDisplay("3/4/1970"), QString("1970-03-04"));
        QCOMPARE(widgets::dateFromDisplay("1970-03-04"), QString("1970-03-04"));
        // Null marks a text that is no date, here month 13 and day 40. A blank entry is no error
        // and compares equal to an empty text.
        QVERIFY(widgets::dateFromDisplay("13/40/1970").isNull());
        QCOMPARE(widgets::dateFromDisplay(" "), QString(""));
        QCOMPARE(widgets::dateToDisplay(QString("sometime")), QString("sometime"));
        // The helpers follow the default locale at the time of the call, so the same stored date
        // now shows day first with two-digit parts.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(widgets::dateToDisplay(QString("1970-03-04")), QString("04.03.1970"));
    }

    void navigatorMovesAndReports()
    {
        widgets::DataControl data(&rs);
        BoundBox last("txtLastName", "LAST_NAME", BoundBox::Name);
        data.bind(&last);
        data.reload();
        widgets::RecordNavigator nav("SSDBData1", &data);
        QSignalSpy actions(&nav, &widgets::RecordNavigator::action);
        // The navigator moves the set and refreshes the bound box, so the box text tells which
        // record is current.
        nav.previous();  // stays on the first
        QCOMPARE(last.text(), QString("Berg"));
        nav.last();
        QCOMPARE(last.text(), QString("Dahl"));
        nav.next();  // stays on the last
        QCOMPARE(last.text(), QString("Dahl"));
        nav.first();
        QCOMPARE(last.text(), QString("Berg"));
        // Each move is reported as the move it was, stopped at an end or not.
        using Action = widgets::RecordNavigator::Action;
        const QList<Action> expected{Action::MovePrevious, Action::MoveLast, Action::MoveNext, Action::MoveFirst};
        QList<Action> reported;
        for (const QList<QVariant>& a : actions)
            reported << a.value(0).value<Action>();
        QCOMPARE(reported, expected);
        bool allow = false;
        // The callback is asked before a move. While it returns false the record stays and no
        // action is reported, so the count remains at 4. It captures allow by reference, so
        // changing the variable later is enough to let the move through.
        nav.setBeforeMove([&] { return allow; });
        nav.next();
        QCOMPARE(last.text(), QString("Berg"));
        QCOMPARE(actions.count(), 4);
        allow = true;
        nav.next();
        QCOMPARE(last.text(), QString("Dahl"));
    }
};

QTEST_MAIN(TestBoundControls)
#include "tst_boundcontrols.moc"
