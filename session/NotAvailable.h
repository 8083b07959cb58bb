#pragma once
// Roads to windows and print procedures that a later version of the program brings: the person is
// told so, never left with a command that silently does nothing.

#include <QString>

// Tells the person that `what` is not available in this version of the program yet.
void sayNotAvailableYet(const QString& what);
