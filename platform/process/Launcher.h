#pragma once
// Who starts outside programs and finds them on the search path. The program uses the system's
// launcher; tests install a recording one, so nothing outside the test is ever started.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace process {

class Launcher {
public:
    virtual ~Launcher();
    // The full path of a program on the search path, or empty.
    virtual QString findProgram(const QString& name) const = 0;
    // Starts an existing program with an argument list (never a shell), without waiting.
    virtual bool start(const QString& program, const QStringList& arguments,
                       const QString& workingFolder, QString* error) = 0;
};

// The launcher in use: the system's unless a test installed another.
Launcher& launcher();
void installLauncher(Launcher* launcher);  // not owned; nullptr restores the system's

// Records every start instead of starting; knows only the programs it was told about.
class RecordingLauncher : public Launcher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    RecordingLauncher() { installLauncher(this); }
    ~RecordingLauncher() override { installLauncher(nullptr); }

    // Makes `name` known on the search path as `path`.
    void addProgram(const QString& name, const QString& path) { m_programs.insert(name, path); }
    // Every following start fails.
    void failStarts(bool fail) { m_fail = fail; }

    const QList<Start>& starts() const { return m_starts; }

    QString findProgram(const QString& name) const override { return m_programs.value(name); }
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               QString* error) override;

private:
    QMap<QString, QString> m_programs;
    QList<Start> m_starts;
    bool m_fail = false;
};

}  // namespace process
