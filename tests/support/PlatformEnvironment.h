#pragma once
// A fresh per-test world: a settings file, a data folder and a scripted UI of its own, so no test
// depends on another's leftovers or on the person's real settings. Tests above the platform use
// TestEnvironment, which adds the session's copies of the settings.

#include "platform/ui/ScriptedUi.h"

#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class PlatformEnvironment {
public:
    PlatformEnvironment();
    ~PlatformEnvironment();

    ui::ScriptedUi& ui() { return *m_ui; }
    QString folder() const { return m_dir.path(); }
    QString dataFolder() const;
    QString settingsFile() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ui::ScopedScriptedUi> m_ui;
};

// Sets a file's times of access and change `seconds` back from now.
bool setBackInTime(const QString& path, int seconds);

}  // namespace testsupport
