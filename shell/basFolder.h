#pragma once
// Folder, rounding and window-placement helpers shared by many windows.
#include <cstdint>
#include <string>

namespace forms {
class FlexGrid;
class Form;
}  // namespace forms

namespace shell {

// Deletes the plain files of a folder, and the folder itself when removeFlag
// is 1. A separator is appended to the caller's text. A file that is exactly
// read-only stops the deletion with a message. 0 done, 1 stopped; an empty
// name is refused (it would name the root folder).
std::int16_t FncKillFolder(std::string& folder, std::int16_t removeFlag);

// The sum of the whole-number values of a column's cells in rowCount rows from
// firstRow: each text is rounded half away from zero to a whole number when it
// is a number (grouping commas allowed), and its leading number is taken (0
// when there is none). The sum saturates instead of wrapping.
std::int32_t FncGridSum(const forms::FlexGrid& grid, std::int16_t column, std::int16_t firstRow,
                        std::int16_t rowCount);

// Creates every missing level of a folder path. False = created or present,
// True = refused. The argument comes back with "/" separators and existing
// levels in their stored spelling; a final separator stays. The folder must
// be creatable and writable: otherwise nothing is created and, when message
// is given, it receives the Japanese text for the caller to show.
bool FncMakeDir(std::string& path, std::string* message = nullptr);

// Rounds half up (towards plus infinity), first to firstDigits decimals and
// then to digits decimals; the first stage removes the binary noise of
// single-precision input.
double FncRound2(double value, std::int16_t digits, std::int16_t firstDigits);

// day, or the last day of the month when day is larger.
std::int16_t FncDayLimit(std::int16_t year, std::int16_t month, std::int16_t day);

// Places the window from the section's "Top" and "Left" (and "Height" and
// "Width" for a sizable or borderless window), in twips. A missing, garbage or
// non-positive size, and a position beyond the screen or wholly off it to the
// left or top, gives the caller's default.
void ReadFormPos(forms::Form& form, const std::string& section, std::int32_t defTop,
                 std::int32_t defLeft, std::int32_t defHeight, std::int32_t defWidth,
                 const std::string& iniFile);

// Stores the window's normal placement (a minimised or maximised window is
// restored first). False when the file could not be written.
bool WriteFormPos(forms::Form& form, const std::string& section, const std::string& iniFile);

}  // namespace shell
