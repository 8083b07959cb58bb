// The baseline of the start-up benchmark: a bare Qt window program, a main window with a menu and
// a label, covering the screen's work area as the program's main window does, built with nothing
// but Qt Widgets.

#include "platform/ui/StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app,
                                                                  &QApplication::quit);
    window.setCentralWidget(new QLabel(QStringLiteral("A bare Qt window"), &window));
    ui::probeStartup(&window);
    // Where no window manager maximizes it, the window still covers the work area.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
