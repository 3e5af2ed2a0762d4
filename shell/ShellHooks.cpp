/*
 * Holds what the subsystems register in one shared record and hands it back by tab index, wizard
 * step or file number. Registrations outside the valid range are dropped, and lookups that find
 * nothing return an empty function, so callers must test the result before calling it. Registering
 * the same slot again replaces the earlier entry.
 */
#include "shell/ShellHooks.h"

#include <array>
#include <map>

namespace shell {

namespace {

struct Registrations {
    std::array<ViewFactory, kViewCount> views;
    std::array<SharedViewProvider, kViewCount> sharedViews;
    SetupWindows setup;
    std::map<std::int16_t, std::pair<std::function<void()>, std::function<void()>>> files;
    LedgerHooks ledger;
    // One slot more than the last step lets a step index directly: step 6 uses slot 6, and slot 0
    // stays empty.
    std::array<WizardPage, kWizardLastStep + 1> wizardPages;
    std::function<void(std::int16_t)> naviMode;
};

Registrations& registrations() {
    // Built on the first call, so registration does not depend on the initialization order of
    // globals in other source files.
    static Registrations r;
    return r;
}

bool validIndex(std::int16_t index) {
    return index >= 0 && index < kViewCount;
}

bool validStep(std::int16_t step) {
    return step >= kWizardFirstStep && step <= kWizardLastStep;
}

// The lookups return references, so the empty function must be static to outlive the call.
const std::function<void()>& noRoutine() {
    static const std::function<void()> none;
    return none;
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
    // This is a reference to the slot itself, so a later registration or reset changes what the
    // caller sees.
    return validIndex(index) ? registrations().views[static_cast<std::size_t>(index)] : none;
}

const SharedViewProvider& SharedMainView(std::int16_t index) {
    static const SharedViewProvider none;
    return validIndex(index) ? registrations().sharedViews[static_cast<std::size_t>(index)] : none;
}

SetupWindows& setupWindows() {
    return registrations().setup;
}

void RegisterWizardPage(std::int16_t step, WizardPage page) {
    if (validStep(step))
        registrations().wizardPages[static_cast<std::size_t>(step)] = std::move(page);
}

const WizardPage& WizardPageOf(std::int16_t step) {
    static const WizardPage none;
    return validStep(step) ? registrations().wizardPages[static_cast<std::size_t>(step)] : none;
}

void RegisterNaviMode(std::function<void(std::int16_t)> setter) {
    registrations().naviMode = std::move(setter);
}

void SetNaviMode(std::int16_t step) {
    // Copied first: the wizard may unload and re-register while it runs.
    auto setter = registrations().naviMode;
    if (setter) setter(step);
}

void RegisterLedgerFile(std::int16_t fileNo, std::function<void()> open,
                        std::function<void()> close) {
    registrations().files[fileNo] = {std::move(open), std::move(close)};
}

const std::function<void()>& LedgerFileOpen(std::int16_t fileNo) {
    auto& files = registrations().files;
    // Using find rather than operator[] keeps a lookup from adding an empty entry for an unknown
    // number.
    auto it = files.find(fileNo);
    return it == files.end() ? noRoutine() : it->second.first;
}

const std::function<void()>& LedgerFileClose(std::int16_t fileNo) {
    auto& files = registrations().files;
    auto it = files.find(fileNo);
    return it == files.end() ? noRoutine() : it->second.second;
}

LedgerHooks& ledgerHooks() {
    return registrations().ledger;
}

void ResetShellHooks() {
    // Assigns over the same static object, so references from setupWindows() and ledgerHooks()
    // stay valid but now see empty hooks.
    registrations() = Registrations{};
}

}  // namespace shell
