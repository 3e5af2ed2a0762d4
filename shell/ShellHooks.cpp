#include "shell/ShellHooks.h"

#include <array>

namespace shell {

namespace {

struct Registrations {
    std::array<ViewFactory, kViewCount> views;
    std::array<SharedViewProvider, kViewCount> sharedViews;
    SetupWindows setup;
    LedgerHooks ledger;
};

Registrations& registrations() {
    static Registrations r;
    return r;
}

bool validIndex(std::int16_t index) {
    return index >= 0 && index < kViewCount;
}

}  // namespace

void RegisterMainView(std::int16_t index, ViewFactory factory) {
    if (validIndex(index))
        registrations().views[static_cast<std::size_t>(index)] = std::move(factory);
}

void RegisterSharedMainView(std::int16_t index, SharedViewProvider provider) {
    if (validIndex(index))
        registrations().sharedViews[static_cast<std::size_t>(index)] = std::move(provider);
}

const ViewFactory& MainViewFactory(std::int16_t index) {
    static const ViewFactory none;
    return validIndex(index) ? registrations().views[static_cast<std::size_t>(index)] : none;
}

const SharedViewProvider& SharedMainView(std::int16_t index) {
    static const SharedViewProvider none;
    return validIndex(index) ? registrations().sharedViews[static_cast<std::size_t>(index)] : none;
}

SetupWindows& setupWindows() {
    return registrations().setup;
}

LedgerHooks& ledgerHooks() {
    return registrations().ledger;
}

void ResetShellHooks() {
    registrations() = Registrations{};
}

}  // namespace shell
