#include "entry/EntryWindows.h"

#include "entry/frmDataEntry.h"

std::unique_ptr<QWidget> makeDataEntryWindow() { return std::make_unique<frmDataEntry>(); }
