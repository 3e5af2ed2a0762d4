#pragma once
// A fresh folder per test under the test tree's scratch area, removed after.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace systest {

class TempFolder {
  public:
    TempFolder() {
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        std::filesystem::path root = base != nullptr ? base : "/tmp";
        std::filesystem::create_directories(root);
        std::string pattern = (root / "sys-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        path_ += "/";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    void write(const std::string& name, const std::string& text = "x") const {
        std::filesystem::create_directories(std::filesystem::path(path_ + name).parent_path());
        std::ofstream(path_ + name, std::ios::binary) << text;
    }

  private:
    std::string path_;
};

// Points LEDGRIX_ROOT at a folder for the life of the object.
class RootOverride {
  public:
    explicit RootOverride(const std::string& root) {
        if (const char* old = std::getenv("LEDGRIX_ROOT")) old_ = old, had_ = true;
        ::setenv("LEDGRIX_ROOT", root.c_str(), 1);
    }
    ~RootOverride() {
        if (had_) {
            ::setenv("LEDGRIX_ROOT", old_.c_str(), 1);
        } else {
            ::unsetenv("LEDGRIX_ROOT");
        }
    }

  private:
    std::string old_;
    bool had_ = false;
};

}  // namespace systest
