#pragma once
// Private-profile (INI) files shared with the suite's other programs. Files are
// code page 932; names and values in memory are UTF-8. Other programs change
// the files between calls: a read parses the file anew whenever its stamp
// (inode, size, times) differs from the one it was parsed under, and every
// write reads and rewrites the file itself.
//
// Reading: lines end in CR LF or LF. A section line is "[name]"; a key line is
// "name=value". Names match byte for byte except that ASCII letters ignore
// case (half-width katakana such as ｵﾌﾟｼｮﾝ match exactly); the first matching
// section and key win. A value is the text after the first "=", blanks trimmed
// and one pair of enclosing " or ' removed. Other lines are skipped.
//
// Writing creates the file, the section (at the end) and the key (at the end of
// its section) as needed, replaces a value in place, keeps every other line, and
// replaces the file atomically (temporary file, flushed, then rename). Writers
// of one folder take turns (an advisory lock), so two programs writing one file
// at once keep each other's keys; a temporary file left by a killed writer is
// removed by the next write.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ini {

// The value, or def (trailing blanks trimmed) when the file, section or key is
// missing; an empty value gives "". The result is at most size - 1 bytes of
// code page 932, cut at a character boundary.
std::string ReadIniStr(std::string_view section, std::string_view key, std::string_view def,
                       std::int32_t size, std::string_view file);

// The value's leading decimal number (leading blanks skipped, an optional "-",
// digits; no digits gives 0), or def when the key is missing; clamped to 16 bits.
std::int16_t ReadIniInt(std::string_view section, std::string_view key, std::int32_t def,
                        std::string_view file);

// Writes key=value into the section. False when the file could not be written;
// the file is then unchanged.
bool WriteIniStr(std::string_view section, std::string_view key, std::string_view value,
                 std::string_view file);
// Writes every key=value of keys into the section in one replace of the file:
// a reader, or a writer killed part-way, sees all of them or none. False when
// the file could not be written; the file is then unchanged.
struct KeyValue {
    std::string_view key;
    std::string_view value;
};
bool WriteIniKeys(std::string_view section, std::span<const KeyValue> keys, std::string_view file);
// The same for keys and values made as the caller goes.
bool WriteIniKeys(std::string_view section,
                  const std::vector<std::pair<std::string, std::string>>& keys,
                  std::string_view file);
// The file the last write refused (a path as written to), "" after a write
// that succeeded: what a message about a setting not kept names.
std::string LastRefusedWrite();

// The same on the WIN.INI stand-in.
std::string ReadWinIniStr(std::string_view section, std::string_view key, std::string_view def,
                          std::int32_t size);
bool WriteWinIniStr(std::string_view section, std::string_view key, std::string_view value);

// While one lives on the calling thread, the reads of its file look at the
// file on disk once and see it as it stood then: the keys of one setting read
// together come from one version of the file. This program's own writes to
// the file are still seen by the reads after them.
class OneLook {
  public:
    explicit OneLook(std::string_view file);
    ~OneLook();
    OneLook(const OneLook&) = delete;
    OneLook& operator=(const OneLook&) = delete;
};

// Where the WIN.INI stand-in lives: by default "WIN.INI" in the data root
// ($LEDGRIX_ROOT, else the home directory). "" restores the default.
void setWinIniPath(std::string path);
std::string winIniPath();

}  // namespace ini
