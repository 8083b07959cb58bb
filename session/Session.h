#pragma once
// All process-wide state at once.

namespace session {

// Every group of process-wide state back to its start-up value: settings mirrors, the current
// group, the person hand-over, the scoring state, the print request, the overhead table and the
// finder hand-over (each test's clean world).
void reset();

}  // namespace session
