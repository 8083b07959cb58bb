#pragma once
// Progress of one long piece of work, with a Cancel button. The window appears only when the work
// runs longer than a moment, so short work shows nothing. Tests install a factory of their own.

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace ui {

struct ProgressRequest {
    QString title;       // empty: the application title
    QString label;
    qint64 total = 0;    // steps of the whole work; 0 or less: unknown
};

class Progress {
public:
    virtual ~Progress();
    // `done` steps of the total are finished. False once the person has asked to stop.
    virtual bool advance(qint64 done) = 0;
};

std::unique_ptr<Progress> startProgress(const ProgressRequest& request);

using ProgressFactory = std::function<std::unique_ptr<Progress>(const ProgressRequest&)>;
// Replaces the progress window (tests); an empty factory restores it.
void setProgressFactory(ProgressFactory factory);

// While one lives, the progress windows open when it began step aside, so that a window the work
// opens meanwhile (a question, a dialog) is on top and takes the input; they come back when the
// last one that moved them goes. Progress that starts later is not moved.
class ProgressAside {
public:
    ProgressAside();
    ~ProgressAside();
    ProgressAside(const ProgressAside&) = delete;
    ProgressAside& operator=(const ProgressAside&) = delete;

private:
    QList<QPointer<QWidget>> m_moved;
};

}  // namespace ui
