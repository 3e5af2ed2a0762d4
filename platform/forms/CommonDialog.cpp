/*
 * Runs the open, save and printer dialogs through a replaceable backend and keeps the answers in
 * the control. The file dialogs share showFile, which sends the current properties as a request
 * and stores the chosen name and filter. The show methods return 0, or kCancelErrorNumber on a
 * cancel when cancelError_ is set.
 */
#include "platform/forms/CommonDialog.h"

namespace forms {

namespace {
// Not owned here: the backend must stay alive until another one, or null, is set.
DialogBackend* gDialogBackend = nullptr;
}

void setDialogBackend(DialogBackend* backend) {
    gDialogBackend = backend;
}

DialogBackend* dialogBackend() {
    return gDialogBackend;
}

std::vector<FileFilter> parseFilter(std::string_view filter) {
    std::vector<FileFilter> out;
    while (!filter.empty()) {
        // Takes a description and its patterns per pass: "Text|*.txt|All|*.*" gives two filters. A
        // last description without a bar gets empty patterns.
        size_t bar = filter.find('|');
        std::string_view description = filter.substr(0, bar);
        std::string_view patterns;
        if (bar == std::string_view::npos) {
            filter = {};
        } else {
            filter.remove_prefix(bar + 1);
            size_t next = filter.find('|');
            patterns = filter.substr(0, next);
            filter = next == std::string_view::npos ? std::string_view{} : filter.substr(next + 1);
        }
        out.push_back({std::string(description), std::string(patterns)});
    }
    return out;
}

CommonDialog::CommonDialog(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index) {
    setVisible(false);
    setTabStop(false);
}

std::string CommonDialog::fileTitle() const {
    size_t cut = fileName_.find_last_of("/\\");
    return cut == std::string::npos ? fileName_ : fileName_.substr(cut + 1);
}

int CommonDialog::cancelled() {
    // The earlier file name is lost on a cancel, whether or not an error number is returned.
    fileName_.clear();
    return cancelError_ ? kCancelErrorNumber : 0;
}

int CommonDialog::showFile(bool save) {
    // Having no backend counts as a cancel.
    if (!gDialogBackend) return cancelled();
    FileDialogRequest request;
    request.save = save;
    request.title = dialogTitle_;
    request.filters = parseFilter(filter_);
    request.filterIndex = filterIndex_;
    request.fileName = fileName_;
    request.initDir = initDir_;
    request.flags = flags_;
    std::optional<FileDialogAnswer> answer = gDialogBackend->fileDialog(request);
    if (!answer || answer->fileName.empty()) return cancelled();
    fileName_ = answer->fileName;
    filterIndex_ = answer->filterIndex;
    return 0;
}

int CommonDialog::showOpen() {
    return showFile(false);
}

int CommonDialog::showSave() {
    return showFile(true);
}

int CommonDialog::showPrinter() {
    if (gDialogBackend && gDialogBackend->printerSetup(flags_)) return 0;
    // Doesn't go through cancelled(), so the file name survives a cancelled printer dialog.
    return cancelError_ ? kCancelErrorNumber : 0;
}

int CommonDialog::setAction(int action) {
    switch (action) {
        case kActionOpen:
            return showOpen();
        case kActionSave:
            return showSave();
        case kActionPrinter:
            return showPrinter();
        default:
            return 0;
    }
}

}  // namespace forms
