#pragma once
// The whole session back to its start-up state, as the program has it before the main window reads
// the settings (tests call it for each fresh world).

namespace session {

// Every owner of process-wide state to its start-up values: the settings mirrors, the current
// group, the person hand-over, the scoring state (with the scanner's file), the chooser used last
// and the overhead table.
void reset();

}  // namespace session
