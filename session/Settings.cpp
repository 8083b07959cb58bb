#include "session/Settings.h"

#include "platform/files/Folders.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/LeadingNumber.h"
#include "platform/ui/Ui.h"

#include <QLocale>

#include <cmath>

qint16 gWherePrint = 2;
qint16 gWhatPrint = 2;
qint16 gWhichPrint = 1;
qint16 gSoundOn = 0;
qint16 gClosePrint = 1;
QString gWhoAmI;
QString gDefaultForm = QStringLiteral("M");
qint16 gCutOff = 18;
QString gPPViewLocation;
QString gWViewLocation;
QString gDataPath;
qint16 gUseWP = 0;
bool gUsePPViewer = false;
bool gUseWordViewer = false;
qint16 gPrintTemperament = 0;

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

qint16 numberFromText(const QString& t)
{
    const std::optional<double> v = text::leadingNumber(t);
    if (!v)
        return 0;
    const double rounded = std::nearbyint(*v);
    return qint16(qBound(-32768.0, rounded, 32767.0));
}

std::optional<qint16> wholeNumberFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The person's language first, then the plain form (digits, "," between thousands).
    for (const QLocale& locale : {QLocale(), QLocale::c()}) {
        bool ok = false;
        const int v = locale.toInt(t, &ok);
        if (ok)
            return v >= -32768 && v <= 32767 ? std::optional<qint16>(qint16(v)) : std::nullopt;
    }
    return std::nullopt;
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

QString defaultWViewLocation()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\WordView\\");
#else
    return QStringLiteral("/usr/bin/");
#endif
}

QString defaultDataPath() { return files::withTrailingSeparator(files::dataFolder()); }

Values readWithStartupDefaults()
{
    Values v;
    v.wherePrint = number(QStringLiteral("WherePrint"), 2);
    v.whatPrint = number(QStringLiteral("WhatPrint"), 2);
    v.whichPrint = number(QStringLiteral("WhichPrint"), 1);
    v.soundOn = number(QStringLiteral("SoundOn"), 0);
    v.closePrint = number(QStringLiteral("ClosePrint"), 1);
    v.whoAmI = storedText(QStringLiteral("WhoAmI"), defaultWhoAmI());
    v.defaultForm = storedText(QStringLiteral("DefaultForm"), QStringLiteral("M"));
    v.cutOff = number(QStringLiteral("CutOff"), 18);
    v.ppViewLocation = storedText(QStringLiteral("PPViewLocation"), defaultPPViewLocation());
    v.wViewLocation = readKey(QStringLiteral("WViewLocation"));
    v.dataPath = storedText(QStringLiteral("DataPath"), defaultDataPath());
    v.useWP = number(QStringLiteral("UseWP"), 0);
    v.usePPViewer = decodeFlag(readKey(QStringLiteral("UsePPViewer")));
    v.useWordViewer = decodeFlag(readKey(QStringLiteral("UseWordViewer")));
    v.printTemperament = number(QStringLiteral("PrintTemperament"), 0);
    v.title = number(QStringLiteral("Title"), 0);
    v.suffix = number(QStringLiteral("Suffix"), 0);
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

void resetSettingsMirrors()
{
    Values v;
    v.whoAmI = defaultWhoAmI();
    v.ppViewLocation = defaultPPViewLocation();
    v.dataPath = defaultDataPath();
    applyToMirrors(v);
}

}  // namespace appsettings
