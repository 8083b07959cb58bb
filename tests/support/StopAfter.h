#pragma once
// A progress window whose Cancel is pressed once `stopAt` steps are done (tests of long work).

#include "platform/ui/Progress.h"

namespace testsupport {

class StopAfter : public ui::Progress {
public:
    explicit StopAfter(qint64 stopAt) : m_stopAt(stopAt) {}
    bool advance(qint64 done) override { return done < m_stopAt; }

private:
    qint64 m_stopAt;
};

}  // namespace testsupport
