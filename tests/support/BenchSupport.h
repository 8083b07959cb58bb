#pragma once
// What the benchmarks share with the tests' kit: finding the program folder.

namespace testsupport {

// The program looks for its shipped files beside its own executable. A benchmark lies one folder
// below it (build/bench/ under the program folder build/), so it looks one folder up from its own
// executable; QZRM_PROGRAM_DIR still overrides, as it does for the program. Call after the
// application object exists.
void useProgramFolderAboveBenchmark();

}  // namespace testsupport
