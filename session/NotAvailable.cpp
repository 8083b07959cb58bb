/*
 * Shows a notice with an OK button; `what` opens its sentence, so it should read as a subject.
 */
#include "session/NotAvailable.h"

#include "platform/ui/Ui.h"

void sayNotAvailableYet(const QString& what)
{
    ui::current().message(QStringLiteral("%1 is not available in this version of the program yet.").arg(what),
                          ui::Buttons::Ok, ui::Icon::Exclamation);
}
