#include "platform/qt/SystemPrinters.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace qtui::printers {
namespace {

constexpr const char* kModuleFile = "liblgx_printers.so";

// Where a program's module lies: lib/ledgrix beside the program's folder
// (<prefix>/bin once installed, wherever the prefix was put or moved to).
std::string installedFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : (program.parent_path() / "../lib/ledgrix").string();
}

// The folders of the program's run path (what is built beside the programs,
// the tests, finds the module there), as the loader would search them: a bare name given to the
// loader would be looked for on the run path of whichever code calls it, and a sanitizer's stands
// between.
std::vector<std::string> runPath() {
    std::vector<std::string> folders;
    void* program = ::dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    if (program == nullptr || ::dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return folders;
    const std::unique_ptr<Dl_serinfo, decltype(&std::free)> paths(
        static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
    if (!paths || ::dlinfo(program, RTLD_DI_SERINFOSIZE, paths.get()) != 0 ||
        ::dlinfo(program, RTLD_DI_SERINFO, paths.get()) != 0)
        return folders;
    for (unsigned i = 0; i < paths->dls_cnt; ++i)
        folders.emplace_back(paths->dls_serpath[i].dls_name);
    return folders;
}

void* openModule(std::string& why) {
    why = std::string(kModuleFile) + " が見つかりません";
    std::vector<std::string> folders{installedFolder()};
    for (std::string& folder : runPath()) folders.push_back(std::move(folder));
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        const std::string path = folder + "/" + kModuleFile;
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
