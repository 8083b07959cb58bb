#pragma once
// The program's window chains across subsystems: one factory per destination of session/Navigator.

namespace app {

// Registers every destination's window (the program's start; each test's environment).
void registerWindows();

}  // namespace app
