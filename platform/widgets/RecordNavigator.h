#pragma once
// A record navigator: first, previous, next and last buttons with a caption, working on a data
// control's record set. After each move it reloads the bound boxes and reports the move (another
// record became current), so the window can follow.

#include "platform/widgets/BoundControls.h"

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace widgets {

class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    // The moves, numbered as the action codes the record window's navigator reports.
    enum class Action { MoveFirst = 3, MovePrevious = 4, MoveNext = 5, MoveLast = 6 };
    Q_ENUM(Action)

    RecordNavigator(const QString& name, DataControl* data, QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);
    // The buttons' icons. Where room is short the buttons narrow down to their icons.
    void setIconSize(const QSize& size);
    // Keeps the caption as wide as its text, for a fixed caption in a small navigator: the
    // navigator's minimum width then includes it.
    void setCaptionKeptWhole(bool whole);

    // Asked before every move; false keeps the current record (the window's unsaved changes).
    void setBeforeMove(std::function<bool()> beforeMove) { m_beforeMove = std::move(beforeMove); }

    // The buttons' commands (also for code that moves as a click would).
    void first() { move(Action::MoveFirst); }
    void previous() { move(Action::MovePrevious); }
    void next() { move(Action::MoveNext); }
    void last() { move(Action::MoveLast); }

signals:
    void action(widgets::RecordNavigator::Action move);

protected:
    void changeEvent(QEvent* event) override;

private:
    void move(Action a);
    void fitCaption();

    DataControl* m_data;
    QLabel* m_caption = nullptr;
    QList<QToolButton*> m_buttons;
    bool m_captionKeptWhole = false;
    std::function<bool()> m_beforeMove;
};

}  // namespace widgets
