#pragma once
// INI files of the ledger program and the option accessors that name each
// start-up and ledger-view option by its file, section, key and default.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ini/Ini.h"

namespace forms {
class Form;
}

namespace shell {

// The five INI routines every subsystem uses.
using ini::ReadIniInt;
using ini::ReadIniStr;
using ini::ReadWinIniStr;
using ini::WriteIniStr;
using ini::WriteWinIniStr;

// Full path of "kakei.ini" in the program's data folder, set at start-up.
extern std::string gKakeiIni;
// Full path of the open ledger's "suitou.ini", set when a ledger opens.
extern std::string gSuitouIni;

// Option accessors. A getter returns the stored text, or the default when the
// file or key is missing or holds no whole number in the option's range (an
// option stored as garbage must not switch a feature off or stop the start). A setter writes the
// text as given and returns false when the file could not be written.
std::string GetIniKakeiSelect();  // kakei.ini [起動時] 家計簿選択画面, "0"
bool SetIniKakeiSelect(std::string_view value);
std::string GetIniDentaku();  // suitou.ini [電卓] 使用, "1"
bool SetIniDentaku(std::string_view value);
std::string GetIniHimokuList();  // suitou.ini [出納帳] 費目一覧の表示, "0"
bool SetIniHimokuList(std::string_view value);
std::string GetIniPullKakei();  // kakei.ini [賞味期限] 家計簿, "1"
bool SetIniPullKakei(std::string_view value);
std::string GetIniGekkei();  // suitou.ini [出納帳] 月計表示, "1"
bool SetIniGekkei(std::string_view value);
std::string GetIniSuitouDisp();  // suitou.ini [出納帳] 表示, "0"
bool SetIniSuitouDisp(std::string_view value);
std::string GetIniInputMode();  // suitou.ini [出納帳] 入力モード, "1"
bool SetIniInputMode(std::string_view value);

// A folder name from an INI file (DirName.ini): the value without
// surrounding blanks and trailing separators, or def when it is missing,
// empty, absolute, or climbs out with "..".
std::string ReadIniFolderName(std::string_view section, std::string_view key, std::string_view def,
                              std::string_view file);

// The text of the fiscal-year boundary message (see FncNendoOutMsg); "" for a
// direction other than 0 or 1. startFileExists tells whether the start file
// of the requested year is in the ledger folder.
std::string NendoOutMessage(std::string_view year, std::int16_t direction, std::int32_t startDate,
                            std::int32_t endDate, bool startFileExists);

// Shows the fiscal-year boundary message for a date the user chose outside
// the open fiscal year and returns 1. year: the year tried (four digits);
// direction 0 = before the open year, 1 = after it. startDate, endDate: the
// open fiscal year; kakeiboPath: the open ledger's folder.
std::int16_t FncNendoOutMsg(std::string_view year, std::int16_t direction, std::int32_t startDate,
                            std::int32_t endDate, std::string_view kakeiboPath);

// mode 1: shows the window modeless above all others without activating it;
// mode 0: ends that (the window is activated); other modes: nothing.
void SetFormTopMost(forms::Form& form, std::int16_t mode);

}  // namespace shell
