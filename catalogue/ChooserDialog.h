#pragma once
// What every chooser does alike: it loads with the arrow pointer, centred; its select-all boxes
// tick and lock their members; its OK makes a print request of this chooser with the items ticked,
// then either warns that nothing was ticked and shows a fresh copy of itself, or hands the request
// to the whom-to-print or the printing options dialog. Showing again is a step of the window flow
// (closeAndShow), never a window nested in the one that closes.
//
// Control arrays: element i of the array `chkType` is the box named "chkType<i>".

#include "platform/ui/Ui.h"
#include "session/Navigator.h"
#include "session/PrintRequest.h"

#include <QDialog>
#include <QList>

class QCheckBox;

namespace catalogue {

struct ChooserSpec {
    const char* objectName;  // the window's name
    const char* caption;
    session::Window self;        // the destination that shows this chooser again
    session::RequestSource requestSource;  // the print procedure of its requests
    session::Window handOver;    // session::Window::WhoPrint or session::Window::HowManyPrint
    const char* emptyText;   // the warning when nothing is ticked
    bool beepOnAccept;       // beep (sound on) when the batch is handed over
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
    // OK begins: a request of this chooser, nothing ticked yet.
    session::PrintRequest startRequest();
    // The rest of OK once the ticked items of `request` are in: the warning and a fresh chooser
    // when nothing was ticked, else the hand-over of the request. `again` makes the fresh chooser
    // (by default the one its destination makes).
    void handOver(const session::PrintRequest& request, ui::WindowFactory again = {});

private:
    const ChooserSpec& m_spec;
};

}  // namespace catalogue
