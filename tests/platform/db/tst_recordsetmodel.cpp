#include "platform/db/RecordSetModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordSet.h"
#include "platform/files/Folders.h"
#include "tests/support/DataFixture.h"
#include "tests/support/PlatformEnvironment.h"

#include <QSignalSpy>
#include <QtTest>

using db::RecordSet;
using db::RecordSetModel;

// The model behind the grid and the bound boxes, driven the way the record window drives its set:
// directly, with follow() afterwards.
class TestRecordSetModel : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::PlatformEnvironment> env;
    QSqlDatabase database;
    RecordSet rs;
    std::unique_ptr<RecordSetModel> model;

    QVariant stored(int row, const QString& field) const
    {
        return model->index(row, model->columnOf(field)).data(RecordSetModel::StoredRole);
    }

private slots:
    void init()
    {
        env = std::make_unique<testsupport::PlatformEnvironment>();
        const QString file = files::join(files::dataFolder(), "Model.mdb");
        QVERIFY(testsupport::makeDataFile(file));
        QString error;
        database = db::openDataFile(file, &error);
        QVERIFY2(database.isOpen(), qPrintable(error));
        QVERIFY(rs.open(database, "qryMBTI", {{"GroupID", 2}}));
        model = std::make_unique<RecordSetModel>();
        model->setColumns({{"Last", "LAST_NAME"}, {"Notes", "NOTES"}, {"Birth", "BIRTH_DATE"}});
        model->setRecordSet(&rs);
    }
    void cleanup()
    {
        model.reset();
        rs.close();
        db::closeConnection(database);
        env.reset();
    }

    // A null field stays null in the stored role; the grid shows it as empty text.
    void storedValuesKeepNulls()
    {
        QVERIFY(rs.moveLast());
        const int row = model->follow();
        QCOMPARE(row, rs.position());
        QCOMPARE(stored(row, "LAST_NAME").toString(), rs.value("LAST_NAME").toString());
        QVERIFY(stored(row, "BIRTH_DATE").isNull());
        QCOMPARE(model->index(row, model->columnOf("BIRTH_DATE")).data().toString(), QString(""));
        QCOMPARE(stored(0, "BIRTH_DATE").toString(), QString("1970-03-04"));
    }

    // addNew shows a row after the others; a write makes it a stored row, a cancel takes it away.
    void followShowsThePendingNewRow()
    {
        const int people = rs.count();
        QVERIFY(rs.addNew());
        QCOMPARE(model->follow(), people);
        QCOMPARE(model->rowCount(), people + 1);
        QVERIFY(model->hasNewRow());
        QVERIFY(stored(people, "LAST_NAME").isNull());

        QVERIFY(model->setData(model->index(people, model->columnOf("LAST_NAME")), "Gray", RecordSetModel::StoredRole));
        QCOMPARE(rs.value("LAST_NAME").toString(), QString("Gray"));
        QVERIFY(rs.setValue("GroupID", 2));
        QVERIFY2(rs.update(), qPrintable(rs.lastError()));
        const int written = model->follow();
        QVERIFY(!model->hasNewRow());
        QCOMPARE(model->rowCount(), people + 1);
        QCOMPARE(written, rs.position());
        QCOMPARE(stored(written, "LAST_NAME").toString(), QString("Gray"));

        QVERIFY(rs.addNew());
        model->follow();
        rs.cancelUpdate();
        QCOMPARE(model->follow(), rs.position());  // back on the row current before
        QCOMPARE(model->rowCount(), people + 1);
        QVERIFY(!model->hasNewRow());
    }

    // While the set edits a row the model shows the pending values; a cancel shows the stored ones.
    void followShowsPendingEdits()
    {
        QVERIFY(rs.moveFirst());
        QVERIFY(rs.edit());
        QVERIFY(rs.setValue("NOTES", "pending"));
        const int row = model->follow();
        QCOMPARE(stored(row, "NOTES").toString(), QString("pending"));
        rs.cancelUpdate();
        QCOMPARE(model->follow(), row);
        QVERIFY(stored(row, "NOTES").toString() != QString("pending"));
    }

    // Typing a value of the wrong kind reaches neither the set nor the file; the model says why.
    void typedTextOfTheWrongKindIsRefused()
    {
        model->setColumns({{"Born", "BIRTH_DATE", db::GridColumn::Kind::Date}});
        model->setEditable(true);
        QSignalSpy refused(model.get(), &RecordSetModel::entryRefused);
        QVERIFY(!model->setData(model->index(0, 0), "31.31.1970"));
        QVERIFY(!refused.isEmpty());
        QVERIFY(refused.first().value(0).toString().contains("not a date"));
        QCOMPARE(rs.editMode(), RecordSet::EditMode::None);
        QVERIFY(model->setData(model->index(0, 0), "3/5/1970"));
        QVERIFY(model->commitPending());
        QCOMPARE(stored(0, "BIRTH_DATE").toString(), QString("1970-03-05"));
    }
};

QTEST_MAIN(TestRecordSetModel)
#include "tst_recordsetmodel.moc"
