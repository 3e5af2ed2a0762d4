#include "platform/qt/SystemPrinters.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace qtui::printers {
namespace {

constexpr const char* kModuleFile = "liblgx_printers.so";

// The module is looked for on the program's own run path, which names where
// it lies: beside the installed program's bin folder (../lib/ledgrix), or in
// the build tree. Each folder is tried by its full name, as the loader would
// try them: a bare name would be looked for on the run path of whichever code
// calls the loader, and a sanitizer's stands between.
void* openModule(std::string& why) {
    void* program = ::dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    if (program == nullptr || ::dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) {
        why = "実行ファイルの検索パスが読めません";
        return nullptr;
    }
    const std::unique_ptr<Dl_serinfo, decltype(&std::free)> paths(
        static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
    if (!paths || ::dlinfo(program, RTLD_DI_SERINFOSIZE, paths.get()) != 0 ||
        ::dlinfo(program, RTLD_DI_SERINFO, paths.get()) != 0) {
        why = "実行ファイルの検索パスが読めません";
        return nullptr;
    }
    why = std::string(kModuleFile) + " が見つかりません";
    for (unsigned i = 0; i < paths->dls_cnt; ++i) {
        const std::string path = std::string(paths->dls_serpath[i].dls_name) + "/" + kModuleFile;
        if (::access(path.c_str(), F_OK) != 0) continue;
        if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
        const char* error = ::dlerror();
        why = error ? error : path;
    }
    return nullptr;
}

const ModuleCalls* load() {
    std::string why;
    // Never closed: the calls are kept for the process's life.
    void* module = openModule(why);
    const auto entry =
        module ? reinterpret_cast<ModuleEntry>(::dlsym(module, kModuleEntry)) : nullptr;
    const ModuleCalls* calls = entry ? entry(kModuleVersion) : nullptr;
    if (module != nullptr && calls == nullptr) why = "プリンタのモジュールが別のビルドのものです";
    if (calls == nullptr) std::fprintf(stderr, "ledgrix: プリンタを使えません: %s\n", why.c_str());
    return calls;
}

}  // namespace

const ModuleCalls* module() {
    static const ModuleCalls* const calls = load();
    return calls;
}

}  // namespace qtui::printers
