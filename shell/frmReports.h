#pragma once
// The main window: the start-up window and hub of the program. Pictures and six image buttons laid
// out on every resize, the menus, the recent data files tidied on every activation.

#include "platform/ui/Ui.h"
#include "session/Navigator.h"

#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
namespace widgets {
class ImageButton;
}

namespace shell {

class frmReports : public QMainWindow, public ui::Activatable {
    Q_OBJECT
public:
    explicit frmReports(QWidget* parent = nullptr);
    ~frmReports() override;

    // Tidies the recent-data-files list and shows it in the File menu.
    void activate() override;

    // What Exit calls to end the program (QCoreApplication::quit by default). Tests put in their
    // own so that the test process goes on; an empty function restores the default.
    static void setQuitFunction(std::function<void()> quit);

    // Places the pictures for the window's current size.
    void layoutPictures();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPictures();
    void buildMenus();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     std::function<void()> handler);
    void openFromButton(session::Window window);
    void printerSetup();
    void exitProgram();
    void setRecentCaption(int index, const QString& path);

    QWidget* m_back = nullptr;
    QLabel* m_panel = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_notice = nullptr;
    std::array<widgets::ImageButton*, 6> m_buttons{};
    std::array<QAction*, 4> m_recent{};
    QAction* m_recentSeparator = nullptr;
};

}  // namespace shell
