#pragma once
// What every chooser does alike: it loads with the arrow pointer, centred, and (all but one) with
// the request source back at "single report"; its select-all boxes tick and lock their members;
// its OK writes one flag per box, then either warns that nothing was ticked and shows a fresh copy
// of itself, or names itself in the print request and hands over to the whom-to-print or the
// printing options dialog. Showing again is a step of the window flow (closeAndShow), never a
// window nested in the one that closes.
//
// Control arrays: element i of the array `chkType` is the box named "chkType<i>".

#include "platform/ui/Ui.h"
#include "session/Navigator.h"

#include <QDialog>
#include <QList>

class QCheckBox;

struct ChooserSpec {
    const char* objectName;  // the window's name
    const char* caption;
    nav::Window self;        // the destination that shows this chooser again
    qint16 requestSource;    // written by OK for every ticked box
    qint16 chooserKind;      // written by an accepted OK
    nav::Window handOver;    // nav::Window::WhoPrint or nav::Window::HowManyPrint
    const char* emptyText;   // the warning when nothing is ticked
    bool beepOnAccept;       // beep (sound on) when the batch is handed over
    bool resetsSourceOnLoad = true;  // the workshop chooser resets it at OK instead
};

class ChooserDialog : public QDialog, public ui::Activatable {

    Q_OBJECT
public:
    explicit ChooserDialog(const ChooserSpec& spec, QWidget* parent = nullptr);
    const ChooserSpec& spec() const { return m_spec; }
    void activate() override {}

protected:
    // The last loading step, once the layout is in place: fixed size and centred.
    void finishLoad();
    // Ticking `all` ticks and disables every member; unticking it unticks and enables them.
    void linkSelectAll(QCheckBox* all, const QList<QCheckBox*>& members);
    // 1 when ticked (and the request source becomes this chooser's), else 0.
    qint16 take(const QCheckBox* box) const;
    // The rest of OK once every flag is written: the warning and a fresh chooser when the request
    // source is still "single report", else the hand-over. `again` makes the fresh chooser (by
    // default the one its destination makes).
    void handOver(ui::WindowFactory again = {});

private:
    const ChooserSpec& m_spec;
};
