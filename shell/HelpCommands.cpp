#include "shell/HelpCommands.h"

// Placeholders until these windows are built.
void showSettingsDialog() {}
void openUsersManual() {}
void showWebWindow() {}
void showAboutBox() {}
