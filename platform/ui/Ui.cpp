/*
 * Keeps the stack of open windows and the process-wide Ui pointer, and leaves the actual showing
 * to the derived class. showModal pushes a frame, opens and activates the window, waits for it to
 * close, then either continues with the window closeAndShow left in that frame or activates the
 * one beneath.
 */
#include "platform/ui/Ui.h"

#include <QWidget>

namespace ui {

namespace {
Ui* g_ui = nullptr;
}

QString applicationTitle() { return QStringLiteral("The Korvaning RaduRer"); }

QString noPrinterText() { return QStringLiteral("No printer is installed: use Screen Preview and Save as PDF"); }

Ui::~Ui() = default;

Answer Ui::message(const QString& text, Buttons buttons, Icon icon, const QString& title,
                   int defaultButton)
{
    return showMessage(Message{text, buttons, icon, title, defaultButton});
}

PrinterChoice Ui::choosePrinter(const PrinterRequest& request)
{
    if (!printerInstalled()) {
        message(noPrinterText(), Buttons::Ok, Icon::Exclamation);
        return {};
    }
    return showPrinterDialog(request);
}

void Ui::beep(int times)
{
    for (int i = 0; i < times; ++i)
        soundBeep();
}

void Ui::centre(QWidget* window) const
{
    // On a 1024 by 768 screen, a 400 by 300 window goes to (312, 234).
    const QSize screen = screenSize();
    const QSize size = window->frameGeometry().size();
    window->move((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}

bool Ui::isOpen(QWidget* window) { return window && window->isVisible(); }

void Ui::showMain(QWidget* window)
{
    // Pushed before opening, because openWindow may consult the stack and activateTop works on its
    // top.
    m_stack.push_back(Frame{window, {}});
    openWindow(window);
    activateTop();
}

void Ui::showModal(QWidget* window)
{
    std::unique_ptr<QWidget> owned;
    QWidget* shown = window;
    while (shown) {
        m_stack.push_back(Frame{shown, {}});
        // A position is kept instead of a reference, since showings nested in this one push onto
        // the vector and may move its frames.
        const size_t depth = m_stack.size();
        openWindow(shown);
        activateTop();
        runUntilClosed(shown);
        // Frames above ours belong to windows still open elsewhere (a modeless window's dialog);
        // ours is the one at our depth.
        WindowFactory next = std::move(m_stack[depth - 1].next);
        m_stack.erase(m_stack.begin() + static_cast<long>(depth - 1));
        // The finished frame is already gone, so the factory sees the stack without it. The old
        // window still exists while the factory runs.
        std::unique_ptr<QWidget> made = next ? next() : nullptr;
        owned = std::move(made);  // the window just closed, if we made it, goes now
        shown = owned.get();
    }
    // Runs once after the whole chain: if A leads to B and B to C, the window beneath is activated
    // when C closes.
    activateTop();
}

void Ui::showModal(std::unique_ptr<QWidget> window)
{
    // The parameter keeps the window alive until this call returns, including any windows chained
    // after it.
    showModal(window.get());
}

void Ui::closeAndShow(QWidget* closing, WindowFactory next)
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        // The bottom frame is excluded: showMain has no loop that would pick up its next window.
        if (it->window == closing && it != m_stack.rend() - 1) {
            // Stored before closing, so that it is in place when the waiting showModal resumes.
            it->next = std::move(next);
            closing->close();
            if (isOpen(closing))
                closing->hide();
            return;
        }
    }
    // Not one of our modal windows: close it and open the next one over whatever is beneath.
    closing->close();
    if (next)
        showModal(next());
}

QList<QWidget*> Ui::windowStack() const
{
    QList<QWidget*> list;
    for (const Frame& f : m_stack)
        if (f.window)
            list << f.window.data();
    return list;
}

void Ui::activateTop()
{
    // Windows deleted while on the stack leave null pointers; those on top are dropped to reach
    // one that still exists.
    while (!m_stack.empty() && !m_stack.back().window)
        m_stack.pop_back();
    if (m_stack.empty())
        return;
    if (auto* a = dynamic_cast<Activatable*>(m_stack.back().window.data()))
        a->activate();
}

Ui& current()
{
    Q_ASSERT_X(g_ui, "ui::current", "no UI installed");
    return *g_ui;
}

void install(Ui* ui) { g_ui = ui; }

}  // namespace ui
