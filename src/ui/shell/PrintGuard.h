#pragma once
// Printing to a PDF file writes straight into the chosen file, with no part file
// and no undo: the one write of the program the safe replacement does not cover.

#include "ui/shell/Dialogs.h"

#include <functional>
#include <string>

namespace quarvex {

// Prints through the dialogs as Dialogs::Print does, but refuses (with the
// message naming both files) a PDF file that is the design's data file, before
// anything is written to it. Returns false when cancelled or refused.
bool PrintKeepingDataFile(Dialogs& dialogs, QWidget* parent, const std::string& dataFile,
                          const std::function<void(QPrinter&)>& paint);

} // namespace quarvex
