#include "session/Settings.h"

#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/LeadingNumber.h"
#include "platform/ui/Ui.h"


#include <cmath>

// Every default is written once, in appsettings::Values.
qint16 gWherePrint = appsettings::Values{}.wherePrint;
qint16 gWhatPrint = appsettings::Values{}.whatPrint;
qint16 gWhichPrint = appsettings::Values{}.whichPrint;
qint16 gSoundOn = appsettings::Values{}.soundOn;
qint16 gClosePrint = appsettings::Values{}.closePrint;
QString gWhoAmI;
QString gDefaultForm = appsettings::Values{}.defaultForm;
qint16 gCutOff = appsettings::Values{}.cutOff;
QString gPPViewLocation;
QString gWViewLocation;
QString gDataPath;
qint16 gUseWP = appsettings::Values{}.useWP;
bool gUsePPViewer = appsettings::Values{}.usePPViewer;
bool gUseWordViewer = appsettings::Values{}.useWordViewer;
qint16 gPrintTemperament = appsettings::Values{}.printTemperament;

void beepWhenSoundOn(int times)
{
    if (gSoundOn == 1)
        ui::current().beep(times);
}

namespace appsettings {

namespace {

qint16 number(const QString& key, qint16 fallback)
{
    return decodeNumber(readKey(key)).value_or(fallback);
}

QString storedText(const QString& key, const QString& fallback)
{
    const QString stored = readKey(key);
    return stored.isEmpty() ? fallback : stored;
}

}  // namespace

std::optional<qint16> decodeNumber(const QString& stored)
{
    if (stored.isEmpty())
        return std::nullopt;
    const std::optional<double> v = text::leadingNumber(stored);
    if (!v)
        return qint16(0);  // text that holds no number reads as 0
    const double rounded = std::nearbyint(*v);  // the default rounding mode: half to even
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return qint16(rounded);
}

QString encodeNumber(qint16 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

std::optional<qint16> cutOffScore(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return qint16(t.toInt());
}

bool decodeFlag(const QString& stored) { return stored == QLatin1String("True"); }
QString encodeFlag(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

QString readKey(const QString& key)
{
    return settings::read(ui::applicationTitle(), QLatin1String(kSection), key);
}

void writeKey(const QString& key, const QString& value)
{
    settings::write(ui::applicationTitle(), QLatin1String(kSection), key, value);
}

bool writeKeys(const QList<std::pair<QString, QString>>& keys)
{
    bool ok = true;
    for (const auto& [key, value] : keys) {
        writeKey(key, value);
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
Values startupDefaults()
{
    Values v;
    v.whoAmI = defaultWhoAmI();
    v.ppViewLocation = defaultPPViewLocation();
    v.dataPath = defaultDataPath();
    return v;
}

Values readWithStartupDefaults()
{
    const Values d = startupDefaults();
    Values v;
    v.wherePrint = number(QStringLiteral("WherePrint"), d.wherePrint);
    v.whatPrint = number(QStringLiteral("WhatPrint"), d.whatPrint);
    v.whichPrint = number(QStringLiteral("WhichPrint"), d.whichPrint);
    v.soundOn = number(QStringLiteral("SoundOn"), d.soundOn);
    v.closePrint = number(QStringLiteral("ClosePrint"), d.closePrint);
    v.whoAmI = storedText(QStringLiteral("WhoAmI"), d.whoAmI);
    v.defaultForm = storedText(QStringLiteral("DefaultForm"), d.defaultForm);
    v.cutOff = number(QStringLiteral("CutOff"), d.cutOff);
    v.ppViewLocation = storedText(QStringLiteral("PPViewLocation"), d.ppViewLocation);
    v.wViewLocation = readKey(QStringLiteral("WViewLocation"));
    v.dataPath = storedText(QStringLiteral("DataPath"), d.dataPath);
    v.useWP = number(QStringLiteral("UseWP"), d.useWP);
    v.usePPViewer = decodeFlag(readKey(QStringLiteral("UsePPViewer")));
    v.useWordViewer = decodeFlag(readKey(QStringLiteral("UseWordViewer")));
    v.printTemperament = number(QStringLiteral("PrintTemperament"), d.printTemperament);
    v.title = number(QStringLiteral("Title"), d.title);
    v.suffix = number(QStringLiteral("Suffix"), d.suffix);
    return v;
}

void readAtStartup() { applyToMirrors(readWithStartupDefaults()); }

Values currentValues()
{
    Values v;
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
    v.title = number(QStringLiteral("Title"), 0);
    v.suffix = number(QStringLiteral("Suffix"), 0);
    return v;
}

void applyToMirrors(const Values& v)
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

void writeAll(const Values& v)
{
    writeKey(QStringLiteral("WherePrint"), encodeNumber(v.wherePrint));
    writeKey(QStringLiteral("WhatPrint"), encodeNumber(v.whatPrint));
    writeKey(QStringLiteral("WhichPrint"), encodeNumber(v.whichPrint));
    writeKey(QStringLiteral("SoundOn"), encodeNumber(v.soundOn));
    writeKey(QStringLiteral("ClosePrint"), encodeNumber(v.closePrint));
    writeKey(QStringLiteral("WhoAmI"), v.whoAmI);
    writeKey(QStringLiteral("DefaultForm"), v.defaultForm);
    writeKey(QStringLiteral("CutOff"), encodeNumber(v.cutOff));
    writeKey(QStringLiteral("PPViewLocation"), v.ppViewLocation);
    writeKey(QStringLiteral("WViewLocation"), v.wViewLocation);
    writeKey(QStringLiteral("DataPath"), v.dataPath);
    writeKey(QStringLiteral("UseWordViewer"), encodeFlag(v.useWordViewer));
    writeKey(QStringLiteral("UseWP"), encodeNumber(v.useWP));
    writeKey(QStringLiteral("UsePPviewer"), encodeFlag(v.usePPViewer));
    writeKey(QStringLiteral("PrintTemperament"), encodeNumber(v.printTemperament == 1 ? 1 : 0));
    writeKey(QStringLiteral("Title"), encodeNumber(v.title == 1 ? 1 : 0));
    writeKey(QStringLiteral("Suffix"), encodeNumber(v.suffix == 1 ? 1 : 0));
}

void resetSettingsMirrors() { applyToMirrors(startupDefaults()); }

}  // namespace appsettings
