#include "entry/EntryWindows.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Stand-in until the record window is built.
std::unique_ptr<QWidget> makeDataEntryWindow()
{
    auto w = std::make_unique<QDialog>();
    w->setObjectName(QStringLiteral("frmDataEntry"));
    w->setWindowTitle(QStringLiteral("Data Entry and Editing"));
    auto* layout = new QVBoxLayout(w.get());
    layout->addWidget(new QLabel(QStringLiteral("The record window is not available in this build yet.")));
    auto* close = new QPushButton(QStringLiteral("Close"));
    QObject::connect(close, &QPushButton::clicked, w.get(), &QDialog::close);
    layout->addWidget(close);
    return w;
}
