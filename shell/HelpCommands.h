#pragma once
namespace shell {

// Commands of the main window that open the settings dialog, the user's manual, the web window and
// the about box.

void showSettingsDialog();   // "&Program Defaults..."
void openUsersManual();      // "&User's Manual"
void showWebWindow();        // "&ZNQ Web Site" (modeless)
void showAboutBox();         // "&About The RaduRer..."

}  // namespace shell
