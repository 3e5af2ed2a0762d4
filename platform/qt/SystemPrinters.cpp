#include "platform/qt/SystemPrinters.h"

#include <dlfcn.h>

#include <cstdio>

namespace qtui::printers {
namespace {

// Found on the program's run path, which names where the module lies: beside
// the installed program's bin folder (../lib/ledgrix), or in the build tree.
// Loaded from here, in the program, so that the program's run path is the one
// searched.
const ModuleCalls* load() {
    void* module = ::dlopen("liblgx_printers.so", RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "ledgrix: プリンタを使えません: %s\n", why ? why : "");
        return nullptr;
    }
    // Never closed: the calls are kept for the process's life.
    const auto entry = reinterpret_cast<ModuleEntry>(::dlsym(module, kModuleEntry));
    const ModuleCalls* calls = entry ? entry(kModuleVersion) : nullptr;
    if (calls == nullptr)
        std::fprintf(stderr, "ledgrix: プリンタを使えません: %s\n",
                     "プリンタのモジュールが別のビルドのものです");
    return calls;
}

}  // namespace

const ModuleCalls* module() {
    static const ModuleCalls* const calls = load();
    return calls;
}

}  // namespace qtui::printers
