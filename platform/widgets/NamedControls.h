#pragma once
// Making a window's controls under their object names, by which the window and its tests find them.

#include <QLayout>
#include <QRadioButton>
#include <QString>

namespace widgets {

// `w`, now called `name`.
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// A radio button called `name` with the caption `caption` (UTF-8, access key marked by "&"), added
// to `into`.
inline QRadioButton* option(const char* name, const char* caption, QLayout* into)
{
    auto* b = named(new QRadioButton(QString::fromUtf8(caption)), QLatin1String(name));
    into->addWidget(b);
    return b;
}

}  // namespace widgets
