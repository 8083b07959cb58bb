#include "platform/ui/Progress.h"

#include "platform/ui/Ui.h"

#include <QApplication>
#include <QProgressDialog>

namespace ui {

namespace {

ProgressFactory& factory()
{
    static ProgressFactory f;
    return f;
}

// A progress dialog that can step aside: while aside it stays hidden, and showing it (its own
// timer does, once the work has run a moment) waits until it comes back.
class AsideDialog : public QProgressDialog {
public:
    void stepAside()
    {
        if (m_aside++ > 0)
            return;
        m_back = isVisible();
        if (m_back)
            QProgressDialog::setVisible(false);
    }
    void comeBack()
    {
        if (m_aside == 0 || --m_aside > 0)
            return;
        if (m_back)
            QProgressDialog::setVisible(true);
        m_back = false;
    }
    void setVisible(bool visible) override
    {
        if (m_aside > 0)
            m_back = visible;
        else
            QProgressDialog::setVisible(visible);
    }

private:
    int m_aside = 0;
    bool m_back = false;  // shown again when it comes back
};

// The progress windows open now.
QList<QPointer<AsideDialog>>& openWindows()
{
    static QList<QPointer<AsideDialog>> list;
    return list;
}

class ProgressWindow : public Progress {
public:
    explicit ProgressWindow(const ProgressRequest& request) : m_total(request.total)
    {
        openWindows().append(&m_dialog);
        m_dialog.setWindowTitle(request.title.isEmpty() ? applicationTitle() : request.title);
        m_dialog.setLabelText(request.label);
        m_dialog.setCancelButtonText(QStringLiteral("Cancel"));
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setRange(0, m_total > 0 ? kScale : 0);
        m_dialog.setValue(0);
    }
    ~ProgressWindow() override { openWindows().removeAll(&m_dialog); }

    bool advance(qint64 done) override
    {
        // A modal progress dialog lets the window system run in setValue, so Cancel is seen here.
        const int value = m_total > 0 ? int(qBound(qint64(0), done * kScale / m_total, qint64(kScale))) : 0;
        // For an unchanged value (work that waits on something else) it does nothing: let the
        // window appear in its time and see Cancel all the same.
        if (value == m_dialog.value())
            QCoreApplication::processEvents();
        else
            m_dialog.setValue(value);
        return !m_dialog.wasCanceled();
    }

private:
    static constexpr int kScale = 1000;
    qint64 m_total;
    AsideDialog m_dialog;
};

// Without a widget application there is no window to show.
class NoProgress : public Progress {
public:
    bool advance(qint64) override { return true; }
};

}  // namespace

Progress::~Progress() = default;

std::unique_ptr<Progress> startProgress(const ProgressRequest& request)
{
    if (factory())
        return factory()(request);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::make_unique<NoProgress>();
    return std::make_unique<ProgressWindow>(request);
}

void setProgressFactory(ProgressFactory f) { factory() = std::move(f); }

ProgressAside::ProgressAside()
{
    for (const QPointer<AsideDialog>& w : openWindows())
        if (w) {
            w->stepAside();
            m_moved.append(w.data());
        }
}

ProgressAside::~ProgressAside()
{
    for (const QPointer<QWidget>& w : m_moved)
        if (w)
            static_cast<AsideDialog*>(w.data())->comeBack();
}

}  // namespace ui
