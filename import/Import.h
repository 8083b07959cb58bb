#pragma once
// Bringing the groups and people of the previous version's database into a new data file.

// The whole import command of the Help menu, with its own questions and messages.
void importVersion2Data();
