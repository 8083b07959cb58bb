/*
 * Carries a chooser from loading to its OK, with the differences between choosers taken from a
 * ChooserSpec. A derived chooser builds its controls, calls finishLoad, and on OK fills the
 * request from startRequest and passes it to handOver, which picks the next window.
 */
#include "catalogue/ChooserDialog.h"

#include "session/Settings.h"

#include <QCheckBox>

namespace catalogue {

// Only a reference to the spec is kept, so the spec must outlive the dialog.
ChooserDialog::ChooserDialog(const ChooserSpec& spec, QWidget* parent) : QDialog(parent), m_spec(spec)
{
    setObjectName(QLatin1String(spec.objectName));
    setWindowTitle(QString::fromUtf8(spec.caption));
    // A fixed dialog frame: no minimise or maximise buttons, no task-bar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ui::current().setPointer(ui::Pointer::Arrow);
}

void ChooserDialog::finishLoad()
{
    adjustSize();
    setFixedSize(size());
    ui::current().centre(this);
}

void ChooserDialog::linkSelectAll(QCheckBox* all, const QList<QCheckBox*>& members)
{
    // Runs only when the state changes. Unticking also clears members that were ticked one by one
    // before.
    connect(all, &QCheckBox::toggled, this, [members](bool ticked) {
        for (QCheckBox* m : members) {
            m->setChecked(ticked);
            m->setEnabled(!ticked);
        }
    });
}

session::PrintRequest ChooserDialog::startRequest()
{
    session::PrintRequest request = session::PrintRequest::forCurrentGroup();
    request.requestSource = m_spec.requestSource;
    request.chooserKind = m_spec.self;
    return request;
}

void ChooserDialog::handOver(const session::PrintRequest& request, ui::WindowFactory again)
{
    if (request.ticked.isEmpty()) {
        ui::current().message(QString::fromUtf8(m_spec.emptyText), ui::Buttons::Ok, ui::Icon::Critical);
        if (session::gSoundOn == 1)
            ui::current().beep();
        ui::current().closeAndShow(this, again ? std::move(again) : session::windowFactory(m_spec.self));
        return;
    }
    if (m_spec.beepOnAccept && session::gSoundOn == 1)
        ui::current().beep();
    // Reached only with something ticked, so an empty OK leaves the remembered chooser as it was.
    session::setChooserUsedLast(m_spec.self);
    ui::current().closeAndShow(this, session::windowFactory(m_spec.handOver, request));
}

}  // namespace catalogue
