// Start-up of the program, from starting the process to its main window shown (first painted),
// against a bare Qt window program built beside it: time and peak resident memory, the two run in
// alternate rounds. Run: build/bench/bench_startup [rounds]. Uses the platform of QT_QPA_PLATFORM
// (offscreen when it is unset and there is no display); each program runs with fresh settings and
// data folders of its own, made once and kept for all rounds.

#include "bench/BenchRuns.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Start {
    double ms = -1;
    double peakMb = -1;
};

Start startOnce(const QString& program, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(60000))
        out += p.readAllStandardOutput();
    Start s;
    s.ms = t.nsecsElapsed() / 1e6;
    if (!p.waitForFinished(60000))
        p.kill();
    const QList<QByteArray> words = out.trimmed().split(' ');
    if (words.value(0) != "shown" || p.exitCode() != 0) {
        std::fprintf(stderr, "%s did not report its window shown: %s %s\n", qPrintable(program), out.constData(),
                     p.readAllStandardError().constData());
        return {};
    }
    s.peakMb = words.value(1).toDouble() / 1024.0;
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const QString benchFolder = QCoreApplication::applicationDirPath();
    QString programFolder = qEnvironmentVariable("QZRM_PROGRAM_DIR");
    if (programFolder.isEmpty())
        programFolder = QDir(benchFolder).absoluteFilePath(QStringLiteral(".."));
    const QString program = QDir(programFolder).absoluteFilePath(QStringLiteral("QZRM32"));
    const QString bare = QDir(benchFolder).absoluteFilePath(QStringLiteral("bench_bare_window"));
    for (const QString& p : {program, bare}) {
        if (!QFileInfo(p).isExecutable()) {
            std::fprintf(stderr, "%s not found\n", qPrintable(p));
            return 1;
        }
    }

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QZRM_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QZRM_DATA_DIR"), home.filePath(QStringLiteral("data")));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY"))
        && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The uncounted first round matters here: the program copies its per-user files on its first
    // start, and both find their libraries in the file cache after it.
    std::vector<double> oursMb, bareMb;
    bench::Rounds times;
    const bool ok = bench::alternate(
        rounds,
        [&] {
            const Start s = startOnce(program, env);
            oursMb.push_back(s.peakMb);
            return s.peakMb < 0 ? -1 : s.ms;
        },
        [&] {
            const Start s = startOnce(bare, env);
            bareMb.push_back(s.peakMb);
            return s.peakMb < 0 ? -1 : s.ms;
        },
        &times);
    if (!ok)
        return 1;
    // Each side's first start is the uncounted one.
    oursMb.erase(oursMb.begin());
    bareMb.erase(bareMb.begin());
    const QString platform = env.value(QStringLiteral("QT_QPA_PLATFORM"),
                                       QStringLiteral("default, display %1").arg(env.value(QStringLiteral("DISPLAY"))));
    std::printf("start-up to the main window shown, %d alternating rounds, platform %s\n", rounds,
                qPrintable(platform));
    std::printf("QZRM32:      median %7.1f ms, peak memory %6.1f MiB\n", times.oursMedian(), bench::median(oursMb));
    std::printf("bare window: median %7.1f ms, peak memory %6.1f MiB\n", times.baselineMedian(),
                bench::median(bareMb));
    std::printf("time ratio QZRM32 / bare window: %.2f (median of the rounds' ratios)\n", times.ratio());
    std::printf("memory ratio QZRM32 / bare window: %.2f\n", bench::median(oursMb) / bench::median(bareMb));
    return 0;
}
