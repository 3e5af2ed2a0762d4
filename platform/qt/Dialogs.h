#pragma once
// The common dialogs on the desktop: file open and save through QFileDialog
// with Japanese labels, our printer set-up, and a folder chooser.
#include <optional>
#include <string>

#include "platform/forms/CommonDialog.h"

#include <QString>

class QWidget;

namespace qtui {

class QtDialogBackend : public forms::DialogBackend {
  public:
    std::optional<forms::FileDialogAnswer> fileDialog(
        const forms::FileDialogRequest& request) override;
    // Our printer set-up window (installed by the Qt backend) on the program's
    // printer; true when the user confirmed a printer.
    bool printerSetup(std::int32_t flags) override;
};

// Lets the user pick a folder; nullopt when cancelled.
std::optional<std::string> chooseFolder(const std::string& title, const std::string& start,
                                        QWidget* parent = nullptr);

// The filter line of one "description|patterns" pair, as Qt reads it.
QString nameFilterOf(const forms::FileFilter& filter);

}  // namespace qtui
