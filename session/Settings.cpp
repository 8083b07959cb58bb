/*
 * Moves the preferences between the settings store, the global mirrors and a SettingValues value.
 * At start-up the store is read key by key, gaps are filled from startupSettings, and
 * applyToMirrors sets the globals. currentSettings goes the other way and gives a value that
 * writeAllSettings can store. Setting the mirrors does not write the store, and writing the store
 * does not change the mirrors, so a change meant for both needs both calls. A new mirrored setting
 * has to be added to the reading, to the copying in both directions and to the writing.
 */
#include "session/Settings.h"

#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/LeadingNumber.h"
#include "platform/ui/Ui.h"


#include <cmath>

namespace session {

// Every default is written once, in SettingValues.
qint16 gWherePrint = SettingValues{}.wherePrint;
qint16 gWhatPrint = SettingValues{}.whatPrint;
qint16 gWhichPrint = SettingValues{}.whichPrint;
qint16 gSoundOn = SettingValues{}.soundOn;
qint16 gClosePrint = SettingValues{}.closePrint;
// Empty until applyToMirrors first runs, like gPPViewLocation and gDataPath: their defaults come
// from functions, not from SettingValues.
QString gWhoAmI;
QString gDefaultForm = SettingValues{}.defaultForm;
qint16 gCutOff = SettingValues{}.cutOff;
QString gPPViewLocation;
QString gWViewLocation;
QString gDataPath;
qint16 gUseWP = SettingValues{}.useWP;
bool gUsePPViewer = SettingValues{}.usePPViewer;
bool gUseWordViewer = SettingValues{}.useWordViewer;
qint16 gPrintTemperament = SettingValues{}.printTemperament;

void beepWhenSoundOn(int times)
{
    if (gSoundOn == 1)
        ui::current().beep(times);
}

namespace {

// The fallback serves only for empty or out-of-range text. Text without a number gives 0, so a
// CutOff of "abc" reads as 0 while an empty one reads as 18.
qint16 number(const QString& key, qint16 fallback)
{
    return decodeSettingNumber(readSetting(key)).value_or(fallback);
}

// A stored empty text counts as absent, so a setting read through here cannot be kept blank: the
// fallback returns at the next reading.
QString storedText(const QString& key, const QString& fallback)
{
    const QString stored = readSetting(key);
    return stored.isEmpty() ? fallback : stored;
}

}  // namespace

std::optional<qint16> decodeSettingNumber(const QString& stored)
{
    if (stored.isEmpty())
        return std::nullopt;
    const std::optional<double> v = text::leadingNumber(stored);
    if (!v)
        return qint16(0);  // text that holds no number reads as 0
    const double rounded = std::nearbyint(*v);  // the default rounding mode: half to even
    // Tested after the rounding and before the cast, because converting a double that does not fit
    // qint16 is undefined. 32767.4 rounds to 32767 and is kept; 32767.5 rounds to 32768 and is
    // refused.
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return qint16(rounded);
}

QString encodeSettingNumber(qint16 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

std::optional<qint16> cutOffScore(const QString& text)
{
    const QString t = text.trimmed();
    // The limit of two characters keeps the result within 0 to 99: " 7 " gives 7 and "100" is
    // refused. A sign or a decimal point fails the digit test below.
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    // QChar::isDigit would also let in the digits of other scripts.
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return qint16(t.toInt());
}

bool decodeSettingFlag(const QString& stored) { return stored == QLatin1String("True"); }
QString encodeSettingFlag(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

QString readSetting(const QString& key)
{
    return settings::read(ui::applicationTitle(), QLatin1String(kSettingsSection), key);
}

void writeSetting(const QString& key, const QString& value)
{
    settings::write(ui::applicationTitle(), QLatin1String(kSettingsSection), key, value);
}

bool writeSettings(const QList<std::pair<QString, QString>>& keys)
{
    bool ok = true;
    for (const auto& [key, value] : keys) {
        writeSetting(key, value);
        // Asked after each write, since the answer concerns the last access alone. One refusal
        // makes the result false for good, but the remaining keys are still tried.
        ok = !settings::lastAccessFailed() && ok;
    }
    return ok;
}

void tellRecentListNotSaved()
{
    ui::current().message(QStringLiteral("The list of recent data files could not be saved in %1. Check that "
                                         "the file and its folder may be written to.").arg(settings::storeLocation()),
                          ui::Buttons::Ok, ui::Icon::Exclamation);
}

QString defaultWhoAmI() { return QStringLiteral("a Qualified MBTI Professional"); }

QString defaultPPViewLocation()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\PowerPoint Viewer\\");
#else
    return QStringLiteral("/usr/bin/");
#endif
}

QString defaultDataPath() { return files::withTrailingSeparator(files::dataFolder()); }

// The defaults of this platform filled in.
SettingValues startupSettings()
{
    SettingValues v;
    v.whoAmI = defaultWhoAmI();
    v.ppViewLocation = defaultPPViewLocation();
    v.dataPath = defaultDataPath();
    return v;
}

SettingValues readSettingsWithStartupDefaults()
{
    const SettingValues d = startupSettings();
    SettingValues v;
    v.wherePrint = number(QStringLiteral("WherePrint"), d.wherePrint);
    v.whatPrint = number(QStringLiteral("WhatPrint"), d.whatPrint);
    v.whichPrint = number(QStringLiteral("WhichPrint"), d.whichPrint);
    v.soundOn = number(QStringLiteral("SoundOn"), d.soundOn);
    v.closePrint = number(QStringLiteral("ClosePrint"), d.closePrint);
    v.whoAmI = storedText(QStringLiteral("WhoAmI"), d.whoAmI);
    v.defaultForm = storedText(QStringLiteral("DefaultForm"), d.defaultForm);
    v.cutOff = number(QStringLiteral("CutOff"), d.cutOff);
    v.ppViewLocation = storedText(QStringLiteral("PPViewLocation"), d.ppViewLocation);
    // Read without a fallback: this folder has no default, so blank stays blank.
    v.wViewLocation = readSetting(QStringLiteral("WViewLocation"));
    v.dataPath = storedText(QStringLiteral("DataPath"), d.dataPath);
    v.useWP = number(QStringLiteral("UseWP"), d.useWP);
    // The flags take no fallback either: empty text reads as off, which is also their default.
    v.usePPViewer = decodeSettingFlag(readSetting(QStringLiteral("UsePPViewer")));
    v.useWordViewer = decodeSettingFlag(readSetting(QStringLiteral("UseWordViewer")));
    v.printTemperament = number(QStringLiteral("PrintTemperament"), d.printTemperament);
    v.title = number(QStringLiteral("Title"), d.title);
    v.suffix = number(QStringLiteral("Suffix"), d.suffix);
    return v;
}

void readSettingsAtStartup() { applyToMirrors(readSettingsWithStartupDefaults()); }

SettingValues currentSettings()
{
    SettingValues v;
    v.wherePrint = gWherePrint;
    v.whatPrint = gWhatPrint;
    v.whichPrint = gWhichPrint;
    v.soundOn = gSoundOn;
    v.closePrint = gClosePrint;
    v.whoAmI = gWhoAmI;
    v.defaultForm = gDefaultForm;
    v.cutOff = gCutOff;
    v.ppViewLocation = gPPViewLocation;
    v.wViewLocation = gWViewLocation;
    v.dataPath = gDataPath;
    v.useWP = gUseWP;
    v.usePPViewer = gUsePPViewer;
    v.useWordViewer = gUseWordViewer;
    v.printTemperament = gPrintTemperament;
    // These two have no mirrors, so they come from the store. Left at 0 here, they would replace
    // the stored values when the result goes to writeAllSettings.
    v.title = number(QStringLiteral("Title"), 0);
    v.suffix = number(QStringLiteral("Suffix"), 0);
    return v;
}

void applyToMirrors(const SettingValues& v)
{
    gWherePrint = v.wherePrint;
    gWhatPrint = v.whatPrint;
    gWhichPrint = v.whichPrint;
    gSoundOn = v.soundOn;
    gClosePrint = v.closePrint;
    gWhoAmI = v.whoAmI;
    gDefaultForm = v.defaultForm;
    gCutOff = v.cutOff;
    gPPViewLocation = v.ppViewLocation;
    gWViewLocation = v.wViewLocation;
    gDataPath = v.dataPath;
    gUseWP = v.useWP;
    gUsePPViewer = v.usePPViewer;
    gUseWordViewer = v.useWordViewer;
    gPrintTemperament = v.printTemperament;
}

void writeAllSettings(const SettingValues& v)
{
    writeSetting(QStringLiteral("WherePrint"), encodeSettingNumber(v.wherePrint));
    writeSetting(QStringLiteral("WhatPrint"), encodeSettingNumber(v.whatPrint));
    writeSetting(QStringLiteral("WhichPrint"), encodeSettingNumber(v.whichPrint));
    writeSetting(QStringLiteral("SoundOn"), encodeSettingNumber(v.soundOn));
    writeSetting(QStringLiteral("ClosePrint"), encodeSettingNumber(v.closePrint));
    writeSetting(QStringLiteral("WhoAmI"), v.whoAmI);
    writeSetting(QStringLiteral("DefaultForm"), v.defaultForm);
    writeSetting(QStringLiteral("CutOff"), encodeSettingNumber(v.cutOff));
    writeSetting(QStringLiteral("PPViewLocation"), v.ppViewLocation);
    writeSetting(QStringLiteral("WViewLocation"), v.wViewLocation);
    writeSetting(QStringLiteral("DataPath"), v.dataPath);
    writeSetting(QStringLiteral("UseWordViewer"), encodeSettingFlag(v.useWordViewer));
    writeSetting(QStringLiteral("UseWP"), encodeSettingNumber(v.useWP));
    // The reading spells this key "UsePPViewer"; the two meet only because the store compares keys
    // without regard to case.
    writeSetting(QStringLiteral("UsePPviewer"), encodeSettingFlag(v.usePPViewer));
    // Only 1 is stored as on: a 2 would be written as " 0", here and in the two lines below, while
    // the mirror keeps its value.
    writeSetting(QStringLiteral("PrintTemperament"), encodeSettingNumber(v.printTemperament == 1 ? 1 : 0));
    writeSetting(QStringLiteral("Title"), encodeSettingNumber(v.title == 1 ? 1 : 0));
    writeSetting(QStringLiteral("Suffix"), encodeSettingNumber(v.suffix == 1 ? 1 : 0));
}

// The store is left alone, so currentSettings still takes Title and Suffix from it afterwards.
void resetSettingsMirrors() { applyToMirrors(startupSettings()); }

}  // namespace session
