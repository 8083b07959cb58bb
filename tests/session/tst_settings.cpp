/*
 * Pins down how settings pass between stored text and typed values, and what start-up makes of a
 * store that is empty, filled or unreadable. Text is decoded to a number or flag,
 * readSettingsAtStartup puts the results into the global mirrors, and a number that is absent or
 * outside 16 bits gives way to its default. The mirrors are shared by the whole process, so tests
 * that look at them call readSettingsAtStartup first. Tests that touch the store begin with their
 * own TestEnvironment, and some write its settings file directly.
 */
#include "platform/settings/SettingsStore.h"
#include "session/Settings.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QtTest>

using namespace session;

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void numberDecoding_data();
    void numberDecoding();
    void flagDecoding_data();
    void flagDecoding();
    void numberEncoding();
    void emptyStoreGivesStartupDefaults();
    void storedValuesReplaceDefaults_data();
    void storedValuesReplaceDefaults();
    void keysIgnoreCase();
    void writeAllThenReadBack();
    void unreadableStoreStillStarts();
    void unreadableStoreIsNeverWritten_data();
    void unreadableStoreIsNeverWritten();
};

void TestSettings::numberDecoding_data()
{
    QTest::addColumn<QString>("stored");
    // The marker lies outside the 16-bit range, so it can never be mistaken for a decoded value.
    QTest::addColumn<int>("expected");  // -99999: absent, the default applies
    QTest::newRow("empty") << "" << -99999;
    QTest::newRow("blank then number") << " 2" << 2;
    QTest::newRow("text after number") << "2abc" << 2;
    // A tie goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    QTest::newRow("half rounds to even down") << "2.5" << 2;
    QTest::newRow("half rounds to even up") << "3.5" << 4;
    QTest::newRow("negative") << "-7" << -7;
    // Text without a number is a present 0, not an absent value, so no default steps in. Only the
    // empty text and a number out of range count as absent in these rows.
    QTest::newRow("no number") << "abc" << 0;
    QTest::newRow("outside 16 bits") << "70000" << -99999;
    QTest::newRow("lowest 16-bit") << "-32768" << -32768;
    QTest::newRow("stored zero") << " 0" << 0;
    QTest::newRow("only a blank") << " " << 0;
}

void TestSettings::numberDecoding()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    const std::optional<qint16> v = decodeSettingNumber(stored);
    // An absent value has to be told apart before value() is called, which throws on an empty
    // optional.
    if (expected == -99999)
        QVERIFY(!v.has_value());
    else
        QCOMPARE(int(v.value()), expected);
}

void TestSettings::flagDecoding_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("on");
    QTest::newRow("True") << "True" << true;
    // Only the exact spelling True switches a flag on; the other rows, -1 included, are off.
    QTest::newRow("true") << "true" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("TRUE") << "TRUE" << false;
    QTest::newRow("-1") << "-1" << false;
}

void TestSettings::flagDecoding()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    QCOMPARE(decodeSettingFlag(stored), on);
}

void TestSettings::numberEncoding()
{
    // A number that is not negative gets a blank where the minus sign would stand: 2 becomes " 2",
    // but -7 stays "-7". The decoder accepts that blank, so both forms read back.
    QCOMPARE(encodeSettingNumber(2), QString(" 2"));
    QCOMPARE(encodeSettingNumber(0), QString(" 0"));
    QCOMPARE(encodeSettingNumber(-7), QString("-7"));
    QCOMPARE(encodeSettingFlag(true), QString("True"));
    QCOMPARE(encodeSettingFlag(false), QString("False"));
}

void TestSettings::emptyStoreGivesStartupDefaults()
{
    testsupport::TestEnvironment env;
    // 99 is none of the defaults expected below, so a mirror that start-up failed to set would be
    // noticed.
    gWherePrint = gWhatPrint = gWhichPrint = gSoundOn = gClosePrint = gCutOff = 99;
    readSettingsAtStartup();
    QCOMPARE(gWherePrint, qint16(2));
    QCOMPARE(gWhatPrint, qint16(2));
    QCOMPARE(gWhichPrint, qint16(1));
    QCOMPARE(gSoundOn, qint16(0));
    QCOMPARE(gClosePrint, qint16(1));
    QCOMPARE(gWhoAmI, QString("a Qualified MBTI Professional"));
    QCOMPARE(gDefaultForm, QString("M"));
    QCOMPARE(gCutOff, qint16(18));
    QCOMPARE(gPPViewLocation, defaultPPViewLocation());
    QCOMPARE(gWViewLocation, QString());
    QVERIFY(gDataPath.startsWith(env.dataFolder()));
    // The path ends with the platform's separator, so a file name can be appended to it directly.
    QVERIFY(gDataPath.endsWith(QDir::separator()));
    QCOMPARE(gUseWP, qint16(0));
    QCOMPARE(gUsePPViewer, false);
    QCOMPARE(gUseWordViewer, false);
    QCOMPARE(gPrintTemperament, qint16(0));
}

void TestSettings::storedValuesReplaceDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("mirror");  // the mirror's value after start-up, as text
    // The default is 1, so this row shows that a stored 0 is kept and not taken for a missing
    // value.
    QTest::newRow("ClosePrint 0 stays 0") << "ClosePrint" << " 0" << "0";
    QTest::newRow("WherePrint 3") << "WherePrint" << " 3" << "3";
    // 70000 does not fit 16 bits, so it decodes as absent and CutOff falls back to 18. The next
    // row's "abc" decodes as 0, and that 0 is kept.
    QTest::newRow("CutOff out of range takes default") << "CutOff" << "70000" << "18";
    QTest::newRow("CutOff text is 0") << "CutOff" << "abc" << "0";
    QTest::newRow("UseWordViewer true is off") << "UseWordViewer" << "true" << "false";
    QTest::newRow("UseWordViewer True is on") << "UseWordViewer" << "True" << "true";
    QTest::newRow("WhoAmI kept") << "WhoAmI" << "Pat Doe" << "Pat Doe";
    QTest::newRow("DefaultForm G") << "DefaultForm" << "G" << "G";
}

// Turns the mirror for a key into text, so that numbers, flags and strings share one comparison.
// Keys are matched here with their exact case, and an unknown one gives an empty string, so a new
// data row needs its key added here.
static QString mirrorText(const QString& key)
{
    if (key == "ClosePrint") return QString::number(gClosePrint);
    if (key == "WherePrint") return QString::number(gWherePrint);
    if (key == "CutOff") return QString::number(gCutOff);
    if (key == "UseWordViewer") return gUseWordViewer ? "true" : "false";
    if (key == "WhoAmI") return gWhoAmI;
    if (key == "DefaultForm") return gDefaultForm;
    return {};
}

void TestSettings::storedValuesReplaceDefaults()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, mirror);
    testsupport::TestEnvironment env;
    writeSetting(key, stored);
    // The mirrors are filled from the store at this call; the write before it is what start-up
    // then finds.
    readSettingsAtStartup();
    QCOMPARE(mirrorText(key), mirror);
}

void TestSettings::keysIgnoreCase()
{
    testsupport::TestEnvironment env;
    writeSetting("UsePPviewer", "True");
    QCOMPARE(readSetting("UsePPViewer"), QString("True"));
    readSettingsAtStartup();
    QVERIFY(gUsePPViewer);
    // Writing under another spelling replaces the value rather than adding a second key.
    writeSetting("USEPPVIEWER", "False");
    QCOMPARE(readSetting("UsePPviewer"), QString("False"));
}

void TestSettings::writeAllThenReadBack()
{
    testsupport::TestEnvironment env;
    // Members not set here keep the struct's own initial values, as useWordViewer does, which is
    // stored as False.
    SettingValues v;
    v.wherePrint = 3;
    v.whatPrint = 7;
    v.closePrint = 0;
    v.soundOn = 1;
    v.whoAmI = "Dr. Who";
    v.dataPath = "/tmp/x/";
    v.usePPViewer = true;
    v.title = 1;
    v.printTemperament = 5;  // carried as 1 or 0
    writeAllSettings(v);
    QCOMPARE(readSetting("WherePrint"), QString(" 3"));
    QCOMPARE(readSetting("ClosePrint"), QString(" 0"));
    QCOMPARE(readSetting("UsePPViewer"), QString("True"));
    QCOMPARE(readSetting("UseWordViewer"), QString("False"));
    // The 5 set above comes out as " 0"; it is neither stored as 5 nor turned into 1.
    QCOMPARE(readSetting("PrintTemperament"), QString(" 0"));
    const SettingValues back = readSettingsWithStartupDefaults();
    QCOMPARE(back.wherePrint, qint16(3));
    QCOMPARE(back.whatPrint, qint16(7));
    QCOMPARE(back.closePrint, qint16(0));
    QCOMPARE(back.whoAmI, QString("Dr. Who"));
    QCOMPARE(back.dataPath, QString("/tmp/x/"));
    QCOMPARE(back.title, qint16(1));
}

void TestSettings::unreadableStoreStillStarts()
{
    testsupport::TestEnvironment env;
    QFile f(env.settingsFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The blank after the second escape matters: a hex escape in C++ runs on for as long as hex
    // digits follow.
    f.write("\x01\x02 this is [not an ini file\n=\n[[[\n");
    f.close();
    readSettingsAtStartup();
    QCOMPARE(gWherePrint, qint16(2));
    QCOMPARE(gCutOff, qint16(18));
}

void TestSettings::unreadableStoreIsNeverWritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("malformed, with a readable key") << QByteArray("[[[\n[The%20Korvaning%20RaduRer]\nDefaults\\WhoAmI=Pat\n");
    // The length is given because the text holds zero bytes: without it the array would end at the
    // first one, after 2 bytes instead of 12.
    QTest::newRow("binary") << QByteArray("\xff\xfe\x00garbage\x00\n", 12);
    // Sound, but past any settings file's size: not even read, so its WhoAmI is not taken.
    QTest::newRow("past 4 MB") << QByteArray("[The%20Korvaning%20RaduRer]\nDefaults\\WhoAmI=Pat\n")
                                       + QByteArray(4 << 20, ';');
}

void TestSettings::unreadableStoreIsNeverWritten()
{
    QFETCH(QByteArray, content);
    testsupport::TestEnvironment env;
    // QVERIFY returns from the lambda only, so a failed open is recorded but the test goes on.
    // Opening with WriteOnly empties the file first, and the QFile closes as the lambda ends,
    // before the store reads it.
    auto write = [&](const QByteArray& bytes) {
        QFile f(env.settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A file that cannot be opened gives an empty array, which equals none of the contents and so
    // fails the comparison.
    auto stored = [&] {
        QFile f(env.settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    write(content);
    readSettingsAtStartup();
    QVERIFY(settings::lastAccessFailed());
    // Of the three rows only the one past 4 MB is over 1000 bytes. Its WhoAmI line is well formed,
    // so seeing the default proves the file's value was not taken.
    if (content.size() > 1000)
        QCOMPARE(gWhoAmI, defaultWhoAmI());
    // Both ways of writing are tried, one key and the whole set; afterwards the file must still
    // match its old content byte for byte.
    writeSetting("MRU0", "/data/a.mdb");
    writeAllSettings(SettingValues{});
    QVERIFY(settings::lastAccessFailed());
    QCOMPARE(stored(), content);

    // A sound file is written as before.
    write("[The%20Korvaning%20RaduRer]\nDefaults\\WhoAmI=Pat\n");
    writeSetting("MRU0", "/data/a.mdb");
    // The failure does not stick: once the file is sound, the next access succeeds and clears the
    // flag.
    QVERIFY(!settings::lastAccessFailed());
    QCOMPARE(readSetting("MRU0"), QString("/data/a.mdb"));
    // Writing MRU0 adds to the file and keeps the key that was already there.
    QCOMPARE(readSetting("WhoAmI"), QString("Pat"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
