#pragma once
// A fresh folder per test under the test tree's scratch area
// (LEDGRIX_TEST_TMP, else the system's temporary folder), removed with all it
// holds when the object goes. Tests that take permissions away get them back
// first, so that nothing is left behind.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

// A file's bytes in one read ("" when it cannot be read): the kill sweeps
// read the whole data folder after every kill, and a read a character at a
// time was a good part of their time.
inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "lgx") {
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        const std::filesystem::path root =
            base != nullptr ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(root);
        std::string pattern = (root / (prefix + "-XXXXXX")).string();
        dir_ = ::mkdtemp(pattern.data());
        path_ = dir_ + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its closing separator, ready for a file name to be appended.
    const std::string& path() const { return path_; }
    // The folder without the closing separator.
    const std::string& dir() const { return dir_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    void write(const std::string& name, const std::string& bytes = "x") const {
        std::filesystem::create_directories(std::filesystem::path(path_ + name).parent_path());
        std::ofstream(path_ + name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const { return ReadWhole(path_ + name); }

  private:
    std::string dir_;
    std::string path_;
};

}  // namespace testsupport
