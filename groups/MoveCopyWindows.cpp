#include "groups/MoveCopyWindows.h"

#include "platform/ui/Ui.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stand-in until the window is built: says so, and closes.
std::unique_ptr<QWidget> makeStandIn(const QString& name, const QString& title)
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(QStringLiteral("This window is not available in this build yet.")));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    layout->addWidget(close, 0, Qt::AlignRight);
    QObject::connect(close, &QPushButton::clicked, dialog.get(), &QDialog::close);
    ui::current().setPointer(ui::Pointer::Arrow);
    dialog->adjustSize();
    ui::current().centre(dialog.get());
    return dialog;
}

}  // namespace

std::unique_ptr<QWidget> makeGroupChangeWindow()
{
    return makeStandIn(QStringLiteral("frmGroupChange"), QStringLiteral("Move/Copy People to Different Groups"));
}

std::unique_ptr<QWidget> makeCopyGroupWindow()
{
    return makeStandIn(QStringLiteral("frmCopyGroup"), QStringLiteral("Copy/Move Group to Another File"));
}
