#pragma once
// The program's preferences: the settings mirrors every window reads, their encodings in the
// settings store (section "Defaults" under the application title), the start-up reading with its
// defaults, and the writing in the settings dialog's order.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>

namespace session {

// Settings mirrors, set at start-up and by the settings dialog's OK.
extern qint16 gWherePrint;      // 1 printer, 2 screen preview, 3 text file
extern qint16 gWhatPrint;       // scope preselected in the whom-to-print dialog, 1 to 7
extern qint16 gWhichPrint;      // 1 default printer, 2 choose a printer
extern qint16 gSoundOn;         // 1: beep with OK commands, alerts and Exit
extern qint16 gClosePrint;      // 0: show the chooser again after a print run
extern QString gWhoAmI;         // the trainer's credit printed on reports
extern QString gDefaultForm;    // "M", "G" or "C"
extern qint16 gCutOff;          // cut-off preference score of the reports chooser
extern QString gPPViewLocation; // folder of the slide viewer, ending in a separator
extern QString gWViewLocation;  // folder of the document viewer, as typed
extern QString gDataPath;       // the data folder, ending in a separator
extern qint16 gUseWP;           // 1: the record window shows the word pairs
extern bool gUsePPViewer;
extern bool gUseWordViewer;
extern qint16 gPrintTemperament;

// Beeps `times` times when the SoundOn setting is 1 (OK commands, alerts and Exit).
void beepWhenSoundOn(int times = 1);

// Section of the store that holds every setting.
inline constexpr const char* kSettingsSection = "Defaults";

// Number: written as decimal text with a blank before a number that is not negative; read as the
// number at the start of the text (blanks skipped, reading stops at the first character that
// cannot continue it, fractions rounded half to even). Empty text, and a number outside the 16-bit
// range, read as absent.
std::optional<qint16> decodeSettingNumber(const QString& stored);
QString encodeSettingNumber(qint16 value);
// A cut-off preference score as typed (the reports chooser's boxes, the CutOff setting): a whole
// number from 0 to 99, digits only, blanks around it allowed. Nothing for anything else.
std::optional<qint16> cutOffScore(const QString& text);
// Flag word: only the exact text "True" is on.
bool decodeSettingFlag(const QString& stored);
QString encodeSettingFlag(bool on);

// One key of section "Defaults" (keys compared without regard to case).
QString readSetting(const QString& key);
void writeSetting(const QString& key, const QString& value);
// Writes the keys in order (the store leaves a key that already holds its value untouched). False
// when the store refused any of them.
bool writeSettings(const QList<std::pair<QString, QString>>& keys);
// Tells the person that the list of recent data files could not be kept in the settings file.
void tellRecentListNotSaved();

// Defaults of this platform.
QString defaultWhoAmI();          // "a Qualified MBTI Professional"
QString defaultPPViewLocation();  // the folder of the slide viewer
QString defaultDataPath();        // the per-user data folder, ending in the separator

// Every mirrored setting plus the two that only the settings dialog carries.
struct SettingValues {
    qint16 wherePrint = 2;
    qint16 whatPrint = 2;
    qint16 whichPrint = 1;
    qint16 soundOn = 0;
    qint16 closePrint = 1;
    QString whoAmI;
    QString defaultForm = QStringLiteral("M");
    qint16 cutOff = 18;
    QString ppViewLocation;
    QString wViewLocation;
    QString dataPath;
    qint16 useWP = 0;
    bool usePPViewer = false;
    bool useWordViewer = false;
    qint16 printTemperament = 0;
    qint16 title = 0;
    qint16 suffix = 0;
};

// The start-up defaults: SettingValues' own, with the defaults of this platform filled in.
SettingValues startupSettings();
// The stored values with the start-up defaults applied where a key is absent or empty.
SettingValues readSettingsWithStartupDefaults();
// Reads the store into the mirrors with the start-up defaults (the main window's load).
void readSettingsAtStartup();
// The mirrors as they stand, with the carried "Title" and "Suffix" read from the store.
SettingValues currentSettings();
// Sets the mirrors from `values` (Title and Suffix have none).
void applyToMirrors(const SettingValues& values);
// Writes every key in the settings dialog's order and encodings.
void writeAllSettings(const SettingValues& values);

// Puts every mirror back to its start-up default as if the store were empty (tests).
void resetSettingsMirrors();

}  // namespace session
