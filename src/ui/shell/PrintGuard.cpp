#include "ui/shell/PrintGuard.h"

#include "project/FileReplace.h"

#include <QPrinter>

namespace quarvex {

bool PrintKeepingDataFile(Dialogs& dialogs, QWidget* parent, const std::string& dataFile,
                          const std::function<void(QPrinter&)>& paint)
{
    bool refused = false;
    const bool printed = dialogs.Print(parent, [&](QPrinter& printer) {
        // The PDF file is opened only when painting begins, so refusing here
        // leaves it untouched.
        const QString target = printer.outputFileName();
        if (!target.isEmpty()) {
            if (auto clash = DataFileClash(target.toStdString(), dataFile)) {
                refused = true;
                dialogs.ShowMessage(parent, CriticalMessage(std::move(*clash)));
                return;
            }
        }
        paint(printer);
    });
    return printed && !refused;
}

} // namespace quarvex
