// The Filter grammar: what the print procedures send is accepted and becomes bound SQL; anything
// else is refused with a numbered error before any SQL is built.

#include "platform/db/DataSource.h"
#include "reportengine/DataViews.h"
#include "reportengine/Dbf.h"
#include "reportengine/ReportControl.h"
#include "reportengine/Selection.h"
#include "tests/support/PlatformEnvironment.h"
#include "tests/support/ReportFixtures.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace reportengine;
using namespace testsupport;

namespace {

// A request of the people view of the front end, `filter` its selection.
ViewRequest peopleWith(const QString& filter)
{
    // Only the parsed selection is taken over and the parser's verdict is dropped, so a caller has
    // to check parseSelection(filter).ok itself before it trusts the rows. No sort is set: the
    // rows come in the view's own order.
    ViewRequest request;
    request.view = QStringLiteral("people");
    request.dataSource = db::kFrontEndSource;
    request.selectionText = filter;
    request.selection = parseSelection(filter).selection;
    return request;
}

}  // namespace

// Qt Test runs each private slot as a test and calls it once per row of the slot of the same name
// ending in _data. The tests climb from the text alone (grammar), to the fields a view knows
// (checkSelection), to rows really read (readView) and the plan SQLite chose for them
// (explainRows).
class TestSelection : public QObject {
    Q_OBJECT

private slots:
    void grammar_data()
    {
        // The column names must match the QFETCH names in grammar(). The third column holds what
        // selectionText prints for the parsed selection; for a refused filter it stays empty and
        // is not compared.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("normalised");

        QTest::newRow("person") << "MBTI.PartID=12" << true << "MBTI.PartID = 12";
        QTest::newRow("group") << "MBTI.GroupID=3" << true << "MBTI.GroupID = 3";
        QTest::newRow("company") << "CompanyG.Company = \"Acme\"" << true << "CompanyG.Company = \"Acme\"";
        // A quote inside a quoted value is written twice. The filter's last three quotes are thus
        // one doubled quote and the closing one, and the value is Acme "East".
        QTest::newRow("company with quote") << "CompanyG.Company = \"Acme \"\"East\"\"\"" << true
                                            << "CompanyG.Company = \"Acme \"\"East\"\"\"";
        // Apostrophes may enclose a value too, with the same doubling. Printed back, the value
        // stands in double quotes, so the apostrophe inside it needs no doubling any more.
        QTest::newRow("single quotes") << "CompanyG.Company = 'O''Brien'" << true << "CompanyG.Company = \"O'Brien\"";
        QTest::newRow("selected groups") << "PrintGroup = .T." << true << "PrintGroup = .T.";
        QTest::newRow("selected people") << "PrintIndividual = .t." << true << "PrintIndividual = .T.";
        // Connectives are taken with or without dots and in either case, and blanks around an
        // operator are optional. All of these print back in one form: AND and OR in capitals with
        // single blanks.
        QTest::newRow("and or") << "GroupID = 1 .AND. PartID >= 3 or GroupID<>2" << true
                                << "GroupID = 1 AND PartID >= 3 OR GroupID <> 2";
        // Blanks alone are a valid selection with no condition, which is how a report on everyone
        // is asked for.
        QTest::newRow("empty") << "   " << true << "";
        QTest::newRow("flag without blanks") << "PrintGroup=.T." << true << "PrintGroup = .T.";
        QTest::newRow("negative number") << "MBTI.GroupID=-1" << true << "MBTI.GroupID = -1";

        // The rows from here on must be refused whole. A filter with a valid start is no
        // exception: the part before the semicolon would pass alone, but nothing may be left over
        // after the last condition.
        QTest::newRow("statement after") << "MBTI.GroupID=1; DROP TABLE MBTI" << false << "";
        QTest::newRow("comment") << "MBTI.GroupID=1 -- x" << false << "";
        QTest::newRow("stray keyword") << "MBTI.GroupID=1 UNION SELECT 1" << false << "";
        QTest::newRow("keyword as value") << "MBTI.GroupID = NULL" << false << "";
        QTest::newRow("unclosed quote") << "CompanyG.Company = \"Acme" << false << "";
        // The value ends at the quote after Acme because that quote is not doubled, which leaves
        // East and a lone quote that no rule of the grammar takes.
        QTest::newRow("quote not doubled") << "CompanyG.Company = \"Acme\" East\"" << false << "";
        QTest::newRow("function") << "UPPER(LAST_NAME) = \"X\"" << false << "";
        QTest::newRow("no value") << "MBTI.PartID=" << false << "";
        QTest::newRow("flag with less") << "PrintGroup < .T." << false << "";
        QTest::newRow("dangling and") << "PartID = 1 AND" << false << "";
        QTest::newRow("like") << "LAST_NAME LIKE \"%a\"" << false << "";
        QTest::newRow("field for a value") << "MBTI.GroupID = MBTI.PartID" << false << "";
        // In the filter itself this reads "O\"Brien". A backslash does not escape a quote here, so
        // the value ends right after the backslash and Brien is left over.
        QTest::newRow("backslash escape") << "CompanyG.Company = \"O\\\"Brien\"" << false << "";
        QTest::newRow("decimal") << "MBTI.PartID=1.5" << false << "";
        QTest::newRow("parenthesis") << "(MBTI.GroupID=1)" << false << "";
        QTest::newRow("two values") << "MBTI.GroupID=1 2" << false << "";
    }

    void grammar()
    {
        QFETCH(QString, filter);
        QFETCH(bool, accepted);
        QFETCH(QString, normalised);
        // Both outcomes are held to something: an accepted filter must print back in its normal
        // form, which shows that fields, operators and values were understood, and a refused one
        // must carry an error text for the user.
        const SelectionParse p = parseSelection(filter);
        QCOMPARE(p.ok, accepted);
        if (accepted)
            QCOMPARE(selectionText(p.selection), normalised);
        else
            QVERIFY(!p.error.isEmpty());
    }

    // Fields and value kinds are checked against the report's view.
    void fieldsOfTheView_data()
    {
        // Every filter in this table is good grammar. What differs is whether the view has the
        // field and whether the value is of the field's kind, so the complaint is a part of the
        // message and not the whole of it.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("complaint");  // empty: accepted

        QTest::newRow("people by group") << "people" << "MBTI.GroupID=3" << "";
        QTest::newRow("people by type") << "people" << "TypeCode = \"ENFP\"" << "";
        QTest::newRow("groups by group") << "groups" << "MBTI.GroupID=3" << "";
        QTest::newRow("unknown field") << "people" << "MBTI.Password = \"x\"" << "the field Password is not one";
        // The same field can be right for one view and wrong for another: a list of groups has no
        // single person in a row, so PartID is unknown there while GroupID is accepted by both
        // views.
        QTest::newRow("person of a group list") << "groups" << "MBTI.PartID=1" << "the field PartID is not one";
        QTest::newRow("unknown table") << "people" << "sqlite_master.name = \"x\"" << "the table sqlite_master";
        // The quotes decide the kind of a value. "1" is text although it holds only a digit, and
        // it is not turned into a number for PartID.
        QTest::newRow("text for a number") << "people" << "MBTI.PartID = \"1\"" << "takes a whole number";
        QTest::newRow("number for a flag") << "people" << "PrintGroup = 1" << "takes .T. or .F.";
        // Dominant can be read from the people view, as companySelectionIsBound does, but a
        // selection may not name it.
        QTest::newRow("computed only") << "people" << "Dominant = \"Fe\"" << "the field Dominant is not one";
    }

    void fieldsOfTheView()
    {
        QFETCH(QString, view);
        QFETCH(QString, filter);
        QFETCH(QString, complaint);
        const SelectionParse p = parseSelection(filter);
        // The parse has to succeed first: a refusal by the grammar would otherwise pass for a
        // complaint of checkSelection, which is the step under test here.
        QVERIFY(p.ok);
        const ReportError e = checkSelection(view, p.selection, filter);
        if (complaint.isEmpty()) {
            QVERIFY2(e.ok(), qPrintable(e.text()));
        } else {
            QCOMPARE(e.code, ErrorCode::SelectionInvalid);
            QVERIFY2(e.message.contains(complaint), qPrintable(e.message));
        }
    }

    // The company selection reaches SQL as a bound value: a name with quotes and SQL in it selects
    // exactly the rows of that company and changes nothing.
    void companySelectionIsBound()
    {
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        // The name holds both kinds of quote, a condition that is true for every row, a second
        // statement and a comment mark. Pasted into SQL as it is, it would change the meaning of
        // the query; as a bound value it is just a company name.
        const QString evil = QStringLiteral("Acme \"East\"' OR 1=1; DROP TABLE MBTI; --");
        // createDataFile returns an error text, so an empty result means that the file was made.
        // The first number of a person is the group: Ann and Bob belong to the company with the
        // odd name, Cy to the plain Acme.
        QCOMPARE(createDataFile(file,
                                {GroupSpec{1, evil, QStringLiteral("Sales")}, GroupSpec{2, QStringLiteral("Acme"), QStringLiteral("HQ")}},
                                {PersonSpec{1, QStringLiteral("Ann"), QStringLiteral("Ames"), QStringLiteral("ENFP"), QStringLiteral("F")},
                                 PersonSpec{1, QStringLiteral("Bob"), QStringLiteral("Bates"), QStringLiteral("ISTJ"), QStringLiteral("M")},
                                 PersonSpec{2, QStringLiteral("Cy"), QStringLiteral("Cole"), QStringLiteral("INTP"), QStringLiteral("M")}}),
                 QString());
        db::overrideDataSource(db::kFrontEndSource, file);

        ViewRequest request;
        request.view = QStringLiteral("people");
        request.dataSource = db::kFrontEndSource;
        // quoteText has to write the name so that the grammar reads it back unchanged. The parse
        // checked below and the rows found afterwards prove that round trip.
        request.selectionText = QStringLiteral("CompanyG.Company = ") + quoteText(evil);
        const SelectionParse p = parseSelection(request.selectionText);
        QVERIFY2(p.ok, qPrintable(p.error));
        request.selection = p.selection;
        RecordSet rows;
        const ReportError e = readView(request, &rows);
        QVERIFY2(e.ok(), qPrintable(e.text()));
        // Two is the count that tells the cases apart: all three people would come if the OR were
        // obeyed, and only Cy if the name were cut down to Acme.
        QCOMPARE(int(rows.rows.size()), 2);
        // No sort is asked for, so these checks also rely on the people view giving its rows by
        // last name, Ames before Bates.
        QCOMPARE(rows.value(0, QStringLiteral("LAST_NAME")), QStringLiteral("Ames"));
        QCOMPARE(rows.value(1, QStringLiteral("TypeCode")), QStringLiteral("ISTJ"));
        QCOMPARE(rows.value(1, QStringLiteral("Dominant")), QStringLiteral("Introverted Sensing"));

        // The file is opened again on a connection of its own, so the count comes from what is
        // stored and not from the record set. Three people left means that the DROP in the name
        // was not run.
        QString error;
        QSqlDatabase check = db::openDataFile(file, &error);
        QSqlQuery q(check);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM MBTI")) && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        // The query is still standing on its row after next(). It is finished before the
        // connection is closed so that no active statement holds on to it.
        q.finish();
        db::closeConnection(check);
        db::overrideDataSource(db::kFrontEndSource, QString());
    }

    // What each accepted selection picks from a small file.
    void selectionCounts_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("rows");
        // The counts follow from the four people made in selectionCounts(): Ann, Bob and Cy in
        // group 1 of company A, whose print flag is set, and Di in group 2 of company B.
        QTest::newRow("all") << "" << 4;
        QTest::newRow("one group") << "MBTI.GroupID=2" << 1;
        QTest::newRow("either group") << "GroupID = 2 OR GroupID = 1" << 4;
        // Ann is stored as ENFP and Bob as enfp, and the filter is in small letters. Both are
        // found, so capitals matter neither in the filter nor in the file.
        QTest::newRow("type, any capitals") << "TypeCode = \"enfp\"" << 2;
        // Ann, Bob and Di have a box. Cy's is a null string and counts as empty, which leaves
        // three.
        QTest::newRow("on the board") << "Field6 <> \"\"" << 3;
        QTest::newRow("selected people") << "PrintIndividual = .T." << 2;
        QTest::newRow("people of selected groups") << "PrintGroup = .T." << 3;
        // Group 2 is made without giving a print flag and must count as not selected, so Di alone
        // is found.
        QTest::newRow("not selected groups") << "PrintGroup = .F." << 1;
        QTest::newRow("not selected people") << "PrintIndividual <> .T." << 2;
        // Of group 1, Ann and Bob are both ENFP once capitals are ignored, so only Cy remains. A
        // comparison that minded capitals would let Bob's enfp through and give two.
        QTest::newRow("and") << "Groups.GroupID = 1 AND TypeCode <> \"ENFP\"" << 1;
        QTest::newRow("company") << "CompanyG.Company = \"b\"" << 1;
        // People are numbered in the order in which they are created, from 1, so the range takes
        // numbers 2 and 3, Bob and Cy.
        QTest::newRow("range") << "PartID >= 2 AND PartID < 4" << 2;
        // Conditions on the group are asked of the groups; with the person's they still choose alike.
        QTest::newRow("selected groups or a group") << "PrintGroup = .T. OR GroupID = 2" << 4;
        // The company gives Ann, Bob and Cy, the person's own flag then takes out Bob. A group's
        // condition and a person's condition are thus joined across two tables.
        QTest::newRow("company and selected people") << "CompanyG.Company = \"a\" AND PrintIndividual = .T." << 2;
        QTest::newRow("group, any capitals") << "Group = \"two\"" << 1;
        // The caption is the company and the group's name joined by a blank, a dash and a blank,
        // and it can be selected on like a stored field.
        QTest::newRow("group's caption") << "CompanyGroup = \"B - Two\"" << 1;
    }

    void selectionCounts()
    {
        QFETCH(QString, filter);
        QFETCH(int, rows);
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        QCOMPARE(createDataFile(file,
                                {GroupSpec{1, QStringLiteral("A"), QStringLiteral("One"), QStringLiteral("M"), true},
                                 GroupSpec{2, QStringLiteral("B"), QStringLiteral("Two")}},
                                {PersonSpec{1, QStringLiteral("Ann"), QStringLiteral("Ames"), QStringLiteral("ENFP"), QStringLiteral("F"), true, QStringLiteral("A")},
                                 PersonSpec{1, QStringLiteral("Bob"), QStringLiteral("Bates"), QStringLiteral("enfp"), QStringLiteral("M"), false, QStringLiteral("B")},
                                 PersonSpec{1, QStringLiteral("Cy"), QStringLiteral("Cole"), QStringLiteral("ISTJ"), QStringLiteral("M"), true, QString()},
                                 PersonSpec{2, QStringLiteral("Di"), QStringLiteral("Dunn"), QStringLiteral("INT"), QStringLiteral("F"), false, QStringLiteral("C")}}),
                 QString());
        db::overrideDataSource(db::kFrontEndSource, file);
        // peopleWith drops the parser's verdict, so it is checked here first; otherwise a refused
        // filter could show up merely as a wrong number of rows.
        QVERIFY2(parseSelection(filter).ok, qPrintable(parseSelection(filter).error));
        RecordSet out;
        const ReportError e = readView(peopleWith(filter), &out);
        // The path is taken back before the result is checked. QVERIFY2 and QCOMPARE leave the
        // function when they fail, and a line after them would then not be reached.
        db::overrideDataSource(db::kFrontEndSource, QString());
        QVERIFY2(e.ok(), qPrintable(e.text()));
        QCOMPARE(int(out.rows.size()), rows);
    }

    // The people of one group, of a company or of the ticked groups are looked up through the
    // group index, not found by walking every person in name order; with no such condition the
    // name index gives the order. SQLite plans alike for a small file and a large one: a data file
    // holds no statistics.
    void groupsReadThroughTheGroupIndex_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("index");  // the index MBTI is read through
        QTest::newRow("everyone") << "" << "MBTI_LastName";
        QTest::newRow("one group") << "MBTI.GroupID=2" << "MBTI_GroupID";
        QTest::newRow("two groups") << "GroupID = 2 OR GroupID = 1" << "MBTI_GroupID";
        QTest::newRow("selected groups") << "PrintGroup = .T." << "MBTI_GroupID";
        QTest::newRow("company") << "CompanyG.Company = \"b\"" << "MBTI_GroupID";
        // The condition on the type must not draw the plan away from the group index: the group
        // narrows the people first, and the type is tested on those that are left.
        QTest::newRow("one group's people of a type") << "Groups.GroupID = 1 AND TypeCode <> \"ENFP\"" << "MBTI_GroupID";
    }

    void groupsReadThroughTheGroupIndex()
    {
        QFETCH(QString, filter);
        QFETCH(QString, index);
        // The fixture cannot return an error from its constructor, so it keeps the text in a
        // member that has to be looked at before the source is used.
        const TypedPeopleSource people(40, 4);
        QCOMPARE(people.error, QString());
        QVERIFY2(parseSelection(filter).ok, qPrintable(parseSelection(filter).error));
        QStringList plan;
        // No rows are compared here. The plan has one text per step, and SQLite names in it the
        // table and the index used, which is what the checks below search for.
        const ReportError e = explainRows(peopleWith(filter), &plan);
        QVERIFY2(e.ok(), qPrintable(e.text()));
        const QString steps = plan.join(QLatin1Char('\n'));
        // The index name follows directly on SQLite's own wording, as in SEARCH MBTI USING INDEX
        // MBTI_GroupID. If the query is changed so that SQLite words the step otherwise, this text
        // has to follow.
        QVERIFY2(steps.contains(QStringLiteral("MBTI USING INDEX ") + index), qPrintable(steps));
        // The first check alone is not enough, since SQLite can also walk a whole table along an
        // index and then writes SCAN. Without a filter everyone is wanted, so walking the name
        // index is right and this check is left out.
        if (!filter.isEmpty())
            QVERIFY2(!steps.contains(QLatin1String("SCAN MBTI")), qPrintable(steps));
    }

    // An empty field is empty text in every view: it equals "" and differs from every other value,
    // whether the data file holds NULL or an empty text, and whether the view is read with SQL or
    // from the board's dBASE file. A number field left empty equals no number.
    void emptyFieldsAreEmptyText_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("matched");  // first names, in the views' order
        const QString ann = QStringLiteral("Ann"), bob = QStringLiteral("Bob"), cy = QStringLiteral("Cy"), di = QStringLiteral("Di");
        QTest::newRow("equals empty") << "Field6 = \"\"" << QStringList{bob, cy, di};
        // In plain SQL a comparison with NULL is neither true nor false, so Field6 <> '1' would
        // lose Bob and Di. They are expected here because their missing box counts as empty text.
        QTest::newRow("differs from a value") << "Field6 <> \"1\"" << QStringList{ann, bob, cy, di};
        QTest::newRow("differs from the one value") << "Field6 <> \"A\"" << QStringList{bob, cy, di};
        QTest::newRow("not empty") << "Field6 <> \"\"" << QStringList{ann};
        // Empty text sorts before any other text, so the three people without a box come before
        // "B" together with Ann's "A". The next row is the reverse: only Ann is after empty.
        QTest::newRow("before a value") << "Field6 < \"B\"" << QStringList{ann, bob, cy, di};
        QTest::newRow("after empty") << "Field6 > \"\"" << QStringList{ann};
        QTest::newRow("no last name") << "LAST_NAME <> 'Zzz'" << QStringList{ann, bob, cy, di};
        QTest::newRow("last name empty") << "LAST_NAME = ''" << QStringList{di};
        // Ann comes in by her box and Di by her missing last name. Di's box is missing as well,
        // and this must not spoil the other half of the OR.
        QTest::newRow("or with empty") << "Field6 = \"A\" OR LAST_NAME = \"\"" << QStringList{ann, di};
        // Cy and Di have no type and hence no score. An empty number differs from 9999, yet it is
        // not taken as 0 and is not below 1000, so the two rows that follow leave them out.
        QTest::newRow("number differs") << "EISCORE <> 9999" << QStringList{ann, bob, cy, di};
        QTest::newRow("number equals") << "EISCORE = 0" << QStringList{};
        QTest::newRow("number below") << "EISCORE < 1000" << QStringList{ann, bob};
    }

    void emptyFieldsAreEmptyText()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, matched);
        PlatformEnvironment env;
        // Ann is in box A; Bob's box is NULL, Cy's box an empty text; Di has no last name and no type.
        const QString file = QDir(env.folder()).filePath(QStringLiteral("people.db"));
        QCOMPARE(createDataFile(file, {GroupSpec{1, QStringLiteral("A"), QStringLiteral("One")}},
                                {PersonSpec{1, QStringLiteral("Ann"), QStringLiteral("Ames"), QStringLiteral("ENFP"), QStringLiteral("F"), false, QStringLiteral("A")},
                                 PersonSpec{1, QStringLiteral("Bob"), QStringLiteral("Bates"), QStringLiteral("ISTJ"), QStringLiteral("M"), false, QString()},
                                 PersonSpec{1, QStringLiteral("Cy"), QStringLiteral("Cole"), QString(), QStringLiteral("M"), false, QStringLiteral("")},
                                 PersonSpec{1, QStringLiteral("Di"), QString(), QString(), QStringLiteral("F"), false, QString()}}),
                 QString());
        db::overrideDataSource(db::kFrontEndSource, file);
        const SelectionParse p = parseSelection(filter);
        QVERIFY2(p.ok, qPrintable(p.error));

        // The board's export of the same people, its fields named as the people's.
        RecordSet all;
        // This read has no selection, because the board file must hold all four people. Only then
        // can the filter show on the board view what it leaves out.
        ViewRequest everyone;
        everyone.view = QStringLiteral("people");
        everyone.dataSource = db::kFrontEndSource;
        everyone.sort = {QStringLiteral("FIRST_NAME")};
        QVERIFY(readView(everyone, &all).ok());
        const QString board = QDir(env.folder()).filePath(QStringLiteral("Groups.dbf"));
        QString error;
        // The columns cover each field that the filters above name, plus FIRST_NAME to tell who
        // was found. A new row on another field needs its column here as well, or the board view
        // has nothing to compare.
        QVERIFY2(writeDbf(board,
                          {DbfColumn{QStringLiteral("FIRST_NAME"), QStringLiteral("FIRST_NAME"), 'C', 20},
                           DbfColumn{QStringLiteral("LAST_NAME"), QStringLiteral("LAST_NAME"), 'C', 20},
                           DbfColumn{QStringLiteral("FIELD6"), QStringLiteral("Field6"), 'C', 2},
                           DbfColumn{QStringLiteral("EISCORE"), QStringLiteral("EISCORE"), 'N', 4}},
                          all, &error),
                 qPrintable(error));
        db::overrideDataSource(db::kWorkshopSource, board);

        for (const QString& view : {QStringLiteral("people"), QStringLiteral("board")}) {
            ViewRequest request;
            request.view = view;
            // Each view has its own source: people is read with SQL from the data file, board from
            // the dBASE file. The same parsed selection goes to both, and both must give the same
            // names.
            request.dataSource = view == QLatin1String("board") ? db::kWorkshopSource : db::kFrontEndSource;
            request.selectionText = filter;
            request.selection = p.selection;
            // The expected lists are in order of first name and are compared as whole lists, so
            // both views have to sort alike too.
            request.sort = {QStringLiteral("FIRST_NAME")};
            RecordSet out;
            const ReportError e = readView(request, &out);
            QVERIFY2(e.ok(), qPrintable(e.text()));
            QStringList names;
            for (std::size_t r = 0; r < out.rows.size(); ++r)
                names << out.value(r, QStringLiteral("FIRST_NAME"));
            QVERIFY2(names == matched, qPrintable(view + QStringLiteral(": ") + names.join(QLatin1Char(' '))));
        }
        db::overrideDataSource(db::kFrontEndSource, QString());
        db::overrideDataSource(db::kWorkshopSource, QString());
    }

    // The fields made from a person's own columns (names, upper-cased letters, the type and what
    // follows from it) and the values read as they are come out as SQLite's own functions and Qt's
    // SQL module give them, whatever is stored: NULL, blanks, lower case, numbers, other scripts.
    void valuesAsTheDatabaseGivesThem_data()
    {
        QTest::addColumn<QVariantList>("stored");  // FIRST_NAME LAST_NAME GENDER EI SN TF JP EISCORE POSITION
        const QVariant null;
        // The simplest case shows what is derived: Name becomes "Ames, Ann", FullName "Ann Ames",
        // TypeCode ENFP, and Temperament and FunctionPair both NF.
        QTest::newRow("plain") << QVariantList{"Ann", "Ames", "F", "E", "N", "F", "P", 25, "Chair"};
        QTest::newRow("lower case") << QVariantList{"bo", "bates", "m", "i", "s", "t", "j", 3, "clerk"};
        // NULL does not come out alike everywhere. Upper-casing keeps it, so GENDER stays NULL,
        // while the names and the type fields give empty text that is not NULL.
        QTest::newRow("nothing recorded") << QVariantList{null, null, null, null, null, null, null, null, null};
        // TRIM with ', ' strips any run of commas and blanks from both ends, not just that pair.
        // The joined name starts with the comma of ", Cole " and ends with that of " Cy , "; both
        // go, while those in the middle stay. "E " with its blank is not the letter E, so there is
        // no type, yet N and F still give a temperament.
        QTest::newRow("blanks and commas") << QVariantList{" Cy , ", ", Cole ", " ", "E ", "N", "F", "J", "", " "};
        QTest::newRow("empty texts") << QVariantList{"", "", "", "", "", "", "", "", ""};
        // SQLite's own UPPER changes only the letters a to z, so the accented small letter stays
        // small. Code that upper-cased with Qt's full Unicode rules would fail this row.
        QTest::newRow("other scripts") << QVariantList{"Zo\u00eb", "\u00e9mile \u4e2d", "\u00e9", "\u00e9", "n", "f", "p", 7, "\u0394"};
        // Each of the first two letter columns holds two letters. Such a value is no valid letter,
        // so the type is empty and not a longer code strung together from the parts.
        QTest::newRow("two letters") << QVariantList{"Di", "Dunn", "FM", "EI", "SN", "T", "P", -4, "x"};
        // Numbers in text fields have to come out in the same spelling as the database gives,
        // exponents included, so very large and very small ones are stored on purpose.
        QTest::newRow("numbers where letters go") << QVariantList{1, 2.5, 3, 4, 1e20, 0.1, 6, 1e20, 1.5e-7};
        // With S the temperament takes its second letter from JP, not from TF. The x therefore
        // empties the type and the function pair, but the temperament is still SP.
        QTest::newRow("a sensing temperament") << QVariantList{"Ed", "Eyre", "M", "I", "S", "x", "p", 30.5, null};
        QTest::newRow("one letter missing") << QVariantList{"Flo", "Finn", "F", "E", "N", null, "J", 0, "y"};
    }

    void valuesAsTheDatabaseGivesThem()
    {
        QFETCH(QVariantList, stored);
        PlatformEnvironment env;
        const QString file = QDir(env.folder()).filePath(QStringLiteral("values.db"));
        // The fixture only makes the one row and the tables around it. The person's values are
        // overwritten below, because NULLs and numbers have to be stored just as the table gives
        // them.
        QCOMPARE(createDataFile(file, {GroupSpec{1, QStringLiteral("A"), QStringLiteral("One")}},
                                {PersonSpec{1, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("ENFP"), QStringLiteral("F"), false, QString()}}),
                 QString());
        // The order must be that of the stored list, since the values are bound by position in the
        // UPDATE.
        const QString columns = QStringLiteral("FIRST_NAME, LAST_NAME, GENDER, EI, SN, TF, JP, EISCORE, POSITION");
        // What each field means, in SQL, and the field it is.
        const QList<QPair<QString, QString>> meaning = {
            {QStringLiteral("FIRST_NAME"), QStringLiteral("FIRST_NAME")},
            {QStringLiteral("LAST_NAME"), QStringLiteral("LAST_NAME")},
            {QStringLiteral("Name"), QStringLiteral("TRIM(COALESCE(LAST_NAME,'') || ', ' || COALESCE(FIRST_NAME,''), ', ')")},
            {QStringLiteral("FullName"), QStringLiteral("TRIM(COALESCE(FIRST_NAME,'') || ' ' || COALESCE(LAST_NAME,''))")},
            {QStringLiteral("GENDER"), QStringLiteral("UPPER(GENDER)")},
            {QStringLiteral("EI"), QStringLiteral("UPPER(EI)")},
            {QStringLiteral("SN"), QStringLiteral("UPPER(SN)")},
            {QStringLiteral("TF"), QStringLiteral("UPPER(TF)")},
            {QStringLiteral("JP"), QStringLiteral("UPPER(JP)")},
            {QStringLiteral("EISCORE"), QStringLiteral("EISCORE")},
            {QStringLiteral("POSITION"), QStringLiteral("POSITION")},
            {QStringLiteral("TypeCode"),
             QStringLiteral("CASE WHEN UPPER(EI) IN ('E','I') AND UPPER(SN) IN ('S','N') AND UPPER(TF) IN ('T','F') "
                            "AND UPPER(JP) IN ('J','P') THEN UPPER(EI || SN || TF || JP) ELSE '' END")},
            {QStringLiteral("Temperament"),
             QStringLiteral("CASE WHEN UPPER(SN) = 'N' AND UPPER(TF) IN ('T','F') THEN 'N' || UPPER(TF) "
                            "WHEN UPPER(SN) = 'S' AND UPPER(JP) IN ('J','P') THEN 'S' || UPPER(JP) ELSE '' END")},
            {QStringLiteral("FunctionPair"),
             QStringLiteral("CASE WHEN UPPER(SN) IN ('S','N') AND UPPER(TF) IN ('T','F') THEN UPPER(SN || TF) ELSE '' END")},
        };
        // All expressions go into one SELECT, so result column i belongs to meaning[i]; expected
        // and expectedNull keep that same order.
        QStringList expressions;
        for (const auto& m : meaning)
            expressions << m.second;
        QStringList expected;
        // NULL is noted apart from the text because QString's == holds a null string and an empty
        // one to be equal, and the difference would be lost in expected alone.
        QList<bool> expectedNull;
        {
            // The connection has a name of its own so that it does not replace Qt's default one.
            // The braces matter: db and q must be gone before removeDatabase, which otherwise
            // warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("values"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // There is no WHERE, since the file holds just the one person. The nine placeholders
            // stand for the nine names in columns and have to grow with them.
            QVERIFY(q.prepare(QStringLiteral("UPDATE MBTI SET (%1) = (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(columns)));
            for (const QVariant& v : stored)
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")) + QStringLiteral(" FROM MBTI")));
            QVERIFY(q.next());
            for (int i = 0; i < meaning.size(); ++i) {
                expected << q.value(i).toString();
                expectedNull << q.value(i).isNull();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("values"));
        db::overrideDataSource(db::kFrontEndSource, file);

        // Every field read, and only the fields of the type table read.
        for (const QStringList& fields : {QStringList(), QStringList{QStringLiteral("TypeCode"), QStringLiteral("FullName"), QStringLiteral("GENDER")}}) {
            ViewRequest request;
            request.view = QStringLiteral("people");
            request.dataSource = db::kFrontEndSource;
            // An empty list asks for every field. The second round asks for three, so that a
            // derived field is also right when the columns it is made from are not themselves
            // asked for.
            request.fields = fields;
            RecordSet out;
            const ReportError e = readView(request, &out);
            QVERIFY2(e.ok(), qPrintable(e.text()));
            QCOMPARE(int(out.rows.size()), 1);
            for (int i = 0; i < meaning.size(); ++i) {
                if (!fields.isEmpty() && !fields.contains(meaning[i].first))
                    continue;
                const QString got = out.value(0, meaning[i].first);
                // Both parts are needed: equal text, and NULL exactly where SQLite gave NULL. The
                // message marks NULL because it would look like an empty text otherwise.
                QVERIFY2(got == expected[i] && got.isNull() == expectedNull[i],
                         qPrintable(QStringLiteral("%1: \"%2\"%3, not \"%4\"%5").arg(meaning[i].first, got, got.isNull() ? QStringLiteral(" (NULL)") : QString(),
                                                                               expected[i], expectedNull[i] ? QStringLiteral(" (NULL)") : QString())));
            }
            // TypeCode is in both rounds, so the dominant function can be checked in both,
            // although the second round does not name it. An incomplete type gives an empty code
            // here, and the fields must match what the two functions make of that.
            const QString type = out.value(0, QStringLiteral("TypeCode"));
            QCOMPARE(out.value(0, QStringLiteral("Dominant")), dominantFunction(type));
            QCOMPARE(out.value(0, QStringLiteral("DominantCode")), dominantCode(type));
        }
        db::overrideDataSource(db::kFrontEndSource, QString());
    }

    void dominantFunctions_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::newRow("ESTJ") << "ESTJ" << "Te";
        QTest::newRow("ENFP") << "ENFP" << "Ne";
        QTest::newRow("INFJ") << "INFJ" << "Ni";
        QTest::newRow("ISTP") << "ISTP" << "Ti";
        QTest::newRow("ISFJ") << "ISFJ" << "Si";
        // Three letters are not a type, and the answer is an empty code rather than a guess from
        // the letters that are there.
        QTest::newRow("incomplete") << "ISF" << "";
    }
    void dominantFunctions()
    {
        QFETCH(QString, type);
        QFETCH(QString, code);
        QCOMPARE(dominantCode(type), code);
    }
};

// This supplies main with an application object and runs the slots. The moc output is included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
