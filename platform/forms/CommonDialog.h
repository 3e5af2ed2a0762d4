#pragma once
// The common dialog: file open, file save and the printer set-up. The dialogs
// themselves belong to the backend (Qt file dialogs and our printer set-up; a
// scripted stand-in in tests). A cancel is reported as a status, never thrown:
// kCancelErrorNumber when CancelError is set, otherwise success with FileName "".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"

namespace forms {

inline constexpr int kCancelErrorNumber = 32755;

// Flags in use.
enum CommonDialogFlags : std::int32_t { kCdlPrintSetup = 0x40 };
// Action values: 1 open, 2 save, 5 printer.
enum CommonDialogAction : int { kActionOpen = 1, kActionSave = 2, kActionPrinter = 5 };

struct FileFilter {
    std::string description;  // "CSV(*.csv)"
    std::string patterns;     // "*.csv" (";"-separated)
};

// "CSV(*.csv)|*.csv|All(*.*)|*.*" as description/pattern pairs.
std::vector<FileFilter> parseFilter(std::string_view filter);

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::vector<FileFilter> filters;
    int filterIndex = 1;  // 1-based
    std::string fileName;
    std::string initDir;
    std::int32_t flags = 0;
};

struct FileDialogAnswer {
    std::string fileName;  // the full path chosen
    int filterIndex = 1;
};

// What the backend offers. nullopt / false mean the user cancelled.
class DialogBackend {
  public:
    virtual ~DialogBackend() = default;
    virtual std::optional<FileDialogAnswer> fileDialog(const FileDialogRequest& request) = 0;
    // Our printer set-up; true when the user confirmed a printer.
    virtual bool printerSetup(std::int32_t flags) = 0;
};

// Not owned; without one every dialog is cancelled.
void setDialogBackend(DialogBackend* backend);
DialogBackend* dialogBackend();

class CommonDialog : public Control {
  public:
    CommonDialog(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    CommonDialog(Form& form, std::string name, std::int16_t index = kNoIndex)
        : CommonDialog(form, nullptr, std::move(name), index) {}

    std::string_view typeName() const override { return "CommonDialog"; }

    const std::string& filter() const { return filter_; }
    void setFilter(std::string_view f) { filter_ = std::string(f); }
    int filterIndex() const { return filterIndex_; }
    void setFilterIndex(int i) { filterIndex_ = i; }
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string_view name) { fileName_ = std::string(name); }
    // The name part of FileName.
    std::string fileTitle() const;
    const std::string& initDir() const { return initDir_; }
    void setInitDir(std::string_view dir) { initDir_ = std::string(dir); }
    const std::string& dialogTitle() const { return dialogTitle_; }
    void setDialogTitle(std::string_view t) { dialogTitle_ = std::string(t); }
    bool cancelError() const { return cancelError_; }
    void setCancelError(bool v) { cancelError_ = v; }
    std::int32_t flags() const { return flags_; }
    void setFlags(std::int32_t f) { flags_ = f; }

    // Each returns 0, or kCancelErrorNumber for a cancel while CancelError is set.
    int showOpen();
    int showSave();
    int showPrinter();
    // Action = 1, 2 or 5 runs the matching dialog; other values do nothing.
    int setAction(int action);

  private:
    int showFile(bool save);
    int cancelled();

    std::string filter_;
    int filterIndex_ = 1;
    std::string fileName_;
    std::string initDir_;
    std::string dialogTitle_;
    bool cancelError_ = false;
    std::int32_t flags_ = 0;
};

}  // namespace forms
