#pragma once
// For the start-up benchmark: with QZRM_STARTUP_PROBE set, a program prints one line once its main
// window has painted for the first time, "shown PEAK_KB" (its peak resident memory so far), and
// quits. Header only, so that the bare window the benchmark compares with needs nothing but Qt.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace ui {

namespace detail {

inline long long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

class ShownProbe : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // After this paint has ended.
            QTimer::singleShot(0, qApp, [] {
                std::printf("shown %lld\n", peakResidentKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

}  // namespace detail

inline void probeStartup(QWidget* mainWindow)
{
    if (qEnvironmentVariableIsEmpty("QZRM_STARTUP_PROBE"))
        return;
    mainWindow->installEventFilter(new detail::ShownProbe(mainWindow));
}

}  // namespace ui
