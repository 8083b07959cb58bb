#include "platform/db/RecordSetModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "platform/files/Folders.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using db::RecordSet;
using db::RecordSetModel;
using testsupport::peek;

// The model that holds a record set's rows, driven both ways: through the set, as the record
// window and the print procedures walk it, and through the model, as the grid and the mapper do.
class TestRecordSetModel : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::PlatformEnvironment> env;
    QString file;
    QSqlDatabase database;
    RecordSet rs;
    RecordSetModel* model = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;

    QVariant stored(int row, const QString& field) const
    {
        return model->index(row, model->columnOf(field)).data(RecordSetModel::StoredRole);
    }
    QModelIndex cell(int row, const QString& field) const { return model->index(row, model->columnOf(field)); }

private slots:
    void init()
    {
        env = std::make_unique<testsupport::PlatformEnvironment>();
        file = files::join(files::dataFolder(), "Model.mdb");
        QVERIFY(testsupport::makeDataFile(file));
        QString error;
        database = db::openDataFile(file, &error);
        QVERIFY2(database.isOpen(), qPrintable(error));
        model = rs.model();
        // Every change below is checked against the rules every view relies on, from the opening on.
        tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->setColumns({{"Last", "LAST_NAME"}, {"Notes", "NOTES"}, {"Birth", "BIRTH_DATE"}});
        QVERIFY(rs.open(database, testsupport::fixtureQuery("qryMBTI"), {{"GroupID", 2}}));
    }
    void cleanup()
    {
        rs.close();
        tester.reset();
        db::closeConnection(database);
        env.reset();
    }

    // The set's rows are the model's: the same values in the same order, a null field stays null
    // in the stored role and shows as empty text.
    void theSetsRowsAreTheModels()
    {
        QCOMPARE(model->rowCount(), rs.count());
        for (bool row = rs.moveFirst(); row; row = rs.moveNext())
            QCOMPARE(stored(rs.position(), "LAST_NAME").toString(), rs.value("LAST_NAME").toString());
        QVERIFY(rs.moveLast());
        QVERIFY(stored(rs.position(), "BIRTH_DATE").isNull());
        QCOMPARE(cell(rs.position(), "BIRTH_DATE").data().toString(), QString(""));
        QCOMPARE(stored(0, "BIRTH_DATE").toString(), QString("1970-03-04"));
        // A column of a field the rows lack shows nothing.
        model->setColumns({{"Last", "LAST_NAME"}, {"None", "NO_SUCH_FIELD"}});
        QVERIFY(stored(0, "NO_SUCH_FIELD").isNull());
    }

    // A view told that a row goes may move the set off it (a grid moves its current row); the row
    // the set deleted is the one that goes all the same, and no neighbour.
    void aDeletedRowGoesEvenWhenAViewMovesTheSet()
    {
        QCOMPARE(rs.count(), 2);
        QVERIFY(rs.moveTo(1));
        const QString deleted = rs.value("LAST_NAME").toString();
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { rs.moveTo(0); });
        QVERIFY2(rs.deleteCurrent(), qPrintable(rs.lastError()));
        disconnect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, nullptr);
        QCOMPARE(rs.count(), 1);
        QVERIFY(rs.valueAt(0, "LAST_NAME").toString() != deleted);
        QCOMPARE(stored(0, "LAST_NAME").toString(), rs.valueAt(0, "LAST_NAME").toString());
        QCOMPARE(peek(file, "SELECT COUNT(*) FROM MBTI WHERE GroupID = 2").toInt(), 1);
    }

    // addNew shows a row after the others; a write makes it a stored row in its place, a cancel
    // takes it away.
    void aNewRowShowsAfterTheStoredOnes()
    {
        const int people = rs.count();
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QVERIFY(rs.addNew());
        QCOMPARE(inserted.last().at(1).toInt(), people);
        QCOMPARE(model->newRowIndex(), people);
        QCOMPARE(model->rowCount(), people + 1);
        QVERIFY(stored(people, "LAST_NAME").isNull());

        QVERIFY(model->setData(cell(people, "LAST_NAME"), "Gray", RecordSetModel::StoredRole));
        QCOMPARE(rs.value("LAST_NAME").toString(), QString("Gray"));
        QVERIFY(rs.setValue("GroupID", 2));
        QVERIFY2(rs.update(), qPrintable(rs.lastError()));
        QVERIFY(!model->hasNewRow());
        QCOMPARE(model->rowCount(), people + 1);
        QCOMPARE(rs.position(), people);
        QCOMPARE(stored(people, "LAST_NAME").toString(), QString("Gray"));
        QCOMPARE(peek(file, "SELECT COUNT(*) FROM MBTI WHERE LAST_NAME = 'Gray'").toInt(), 1);

        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QVERIFY(rs.addNew());
        rs.cancelUpdate();
        QCOMPARE(removed.last().at(1).toInt(), people + 1);
        QCOMPARE(model->rowCount(), people + 1);
        QVERIFY(!model->hasNewRow());
        QCOMPARE(rs.position(), people);  // back on the row current before
    }

    // While the set edits a row the model shows the pending values; a cancel shows the stored ones.
    void pendingEditsShowUntilDropped()
    {
        QVERIFY(rs.moveFirst());
        QVERIFY(rs.edit());
        QVERIFY(rs.setValue("NOTES", "pending"));
        QCOMPARE(stored(0, "NOTES").toString(), QString("pending"));
        rs.cancelUpdate();
        QVERIFY(stored(0, "NOTES").toString() != QString("pending"));
    }

    // A write through the set is shown at once; one through the model is what the set reads.
    void writesEitherWayReachTheOther()
    {
        QVERIFY(rs.moveTo(1));
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QVERIFY(rs.edit());
        QVERIFY(rs.setValue("NOTES", "by the set"));
        QVERIFY2(rs.update(), qPrintable(rs.lastError()));
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 1);
        QCOMPARE(stored(1, "NOTES").toString(), QString("by the set"));

        model->setEditable(true);
        QVERIFY(model->setData(cell(0, "NOTES"), "by the model"));
        QCOMPARE(rs.position(), 0);  // the set went to the row typed in
        QVERIFY(model->commitPending());
        QCOMPARE(rs.value("NOTES").toString(), QString("by the model"));
        QCOMPARE(peek(file, QString("SELECT NOTES FROM MBTI WHERE PartID = %1").arg(rs.value("PartID").toInt()))
                     .toString(),
                 QString("by the model"));

        // A deletion takes the row out of the model.
        const int people = rs.count();
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QVERIFY(rs.moveTo(1));
        QVERIFY2(rs.deleteCurrent(), qPrintable(rs.lastError()));
        QCOMPARE(removed.last().at(1).toInt(), 1);
        QCOMPARE(model->rowCount(), people - 1);
    }

    // submit() writes the pending row as the set's update() does: a refused row stays pending,
    // with the reason; revert() drops it.
    void submitWritesThePendingRow()
    {
        QCOMPARE(model->submit(), true);  // nothing pending
        QVERIFY(rs.moveFirst());
        const int partId = rs.value("PartID").toInt();
        QVERIFY(rs.edit());
        QVERIFY(model->setData(cell(0, "NOTES"), "submitted", RecordSetModel::StoredRole));
        QVERIFY2(model->submit(), qPrintable(model->lastError()));
        QCOMPARE(rs.editMode(), RecordSet::EditMode::None);
        QCOMPARE(peek(file, QString("SELECT NOTES FROM MBTI WHERE PartID = %1").arg(partId)).toString(),
                 QString("submitted"));

        QVERIFY(rs.edit());
        QVERIFY(rs.setValue("GroupID", 77));  // no such group: the file refuses the row
        QVERIFY(model->setData(cell(0, "NOTES"), "refused", RecordSetModel::StoredRole));
        QVERIFY(!model->submit());
        QVERIFY(model->lastError().startsWith("The record could not be saved"));
        QCOMPARE(rs.editMode(), RecordSet::EditMode::Edit);
        QCOMPARE(stored(0, "NOTES").toString(), QString("refused"));
        model->revert();
        QCOMPARE(rs.editMode(), RecordSet::EditMode::None);
        QCOMPARE(stored(0, "NOTES").toString(), QString("submitted"));
    }

    // Typing a value of the wrong kind reaches neither the row nor the file; the model says why.
    void typedTextOfTheWrongKindIsRefused()
    {
        model->setColumns({{"Born", "BIRTH_DATE", db::GridColumn::Kind::Date}});
        model->setEditable(true);
        QSignalSpy refused(model, &RecordSetModel::entryRefused);
        QVERIFY(!model->setData(model->index(0, 0), "31.31.1970"));
        QVERIFY(!refused.isEmpty());
        QVERIFY(refused.first().value(0).toString().contains("not a date"));
        QCOMPARE(rs.editMode(), RecordSet::EditMode::None);
        QVERIFY(model->setData(model->index(0, 0), "3/5/1970"));
        QVERIFY(model->commitPending());
        QCOMPARE(stored(0, "BIRTH_DATE").toString(), QString("1970-03-05"));
    }

    // Opening again, reading again and closing are resets the views follow.
    void readingAgainResetsTheRows()
    {
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QVERIFY(rs.requery());
        QVERIFY(!reset.isEmpty());
        QVERIFY(rs.open(database, testsupport::fixtureQuery("qryMBTI"), {{"GroupID", 3}}));
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(stored(0, "LAST_NAME").toString(), QString("Falk"));
        rs.close();
        QCOMPARE(model->rowCount(), 0);
    }
};

QTEST_MAIN(TestRecordSetModel)
#include "tst_recordsetmodel.moc"
