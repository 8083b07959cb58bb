// The baseline of the start-up benchmark: a bare Qt window program, a main window with a menu and
// a label, shown maximized, built with nothing but Qt Widgets.

#include "platform/ui/StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app,
                                                                  &QApplication::quit);
    window.setCentralWidget(new QLabel(QStringLiteral("A bare Qt window"), &window));
    ui::probeStartup(&window);
    window.showMaximized();
    return QApplication::exec();
}
