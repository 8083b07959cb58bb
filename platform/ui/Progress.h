#pragma once
// Progress of one long piece of work, with a Cancel button. The window appears only when the work
// runs longer than a moment, so short work shows nothing. Tests install a factory of their own.

#include <QString>
#include <functional>
#include <memory>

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

}  // namespace ui
