#pragma once
// Values shared by forms, controls, the backends and the windows: colours,
// fonts, pictures, key and message-box codes, and the runtime error.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace forms {

// 0x00BBGGRR; the high bit names a system colour (0x80000000 | index).
using Color = std::int32_t;

constexpr Color systemColor(int index) {
    return static_cast<Color>(0x80000000u | static_cast<std::uint32_t>(index & 0xFF));
}
inline constexpr Color kButtonFace = systemColor(15);
inline constexpr Color kButtonText = systemColor(18);
inline constexpr Color kWindowBackground = systemColor(5);
inline constexpr Color kWindowText = systemColor(8);

// Twips are the unit of every position and size; a pixel is fixed at 15 twips.
inline constexpr int kTwipsPerPixel = 15;

struct Font {
    std::string name = "ＭＳ ゴシック";
    double size = 9.0;  // points; fractions are kept
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// A picture is named by its source (a resource name or a file path); the
// backend that shows it loads the pixels.
struct Picture {
    std::string source;
    bool empty() const { return source.empty(); }
    bool operator==(const Picture&) const = default;
};

// Key codes the windows test in KeyDown/KeyUp.
enum KeyCode : std::int16_t {
    kKeyBack = 8,
    kKeyTab = 9,
    kKeyReturn = 13,
    kKeyShiftKey = 16,
    kKeyControlKey = 17,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyInsert = 45,
    kKeyDelete = 46,
    kKeyF1 = 112,
    kKeyF2 = 113,
    kKeyF3 = 114,
    kKeyF4 = 115,
    kKeyF5 = 116,
    kKeyF12 = 123,
    kKeyProcess = 229,  // a character that comes from the input method
};

// Shift argument bits of key and mouse events.
enum ShiftMask : std::int16_t { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
// Button argument bits of mouse events.
enum MouseButton : std::int16_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

// Message-box style parts and answers.
enum MsgBoxStyle : std::int32_t {
    kOKOnly = 0,
    kOKCancel = 1,
    kYesNoCancel = 3,
    kYesNo = 4,
    kCritical = 16,
    kQuestion = 32,
    kExclamation = 48,
    kInformation = 64,
    kSystemModal = 4096,
    // Not shown: a box whose はい keeps what the user typed (a save question)
    // says so, and a session that ends with it up answers はい. Any other box
    // gets its safe answer then (いいえ, キャンセル), so that nothing is
    // deleted, replaced or opened that nobody confirmed.
    kYesAtSessionEnd = 0x10000,
    // Not shown: a box the user cannot have seen coming (an error met in the
    // middle of the work) takes only the keys typed once it is on the
    // screen. Keys typed while the program was busy were meant for the
    // window under it, and would answer the box before anybody read it.
    kKeysOnceShown = 0x20000,
};
enum MsgBoxResult : std::int16_t { kOK = 1, kCancel = 2, kYes = 6, kNo = 7 };

// The answer a box of that style gets when nobody is there to give one (the
// session ends): はい for a box that says its はい keeps the user's work
// (kYesAtSessionEnd); else the answer that changes nothing: いいえ, or
// キャンセル where there is one; OK for a notice.
inline std::int16_t SessionEndAnswer(std::int32_t style) {
    const std::int32_t buttons = style & 7;
    if ((style & kYesAtSessionEnd) != 0 && (buttons == kYesNo || buttons == kYesNoCancel))
        return kYes;
    switch (buttons) {
        case kYesNo:
            return kNo;
        case kOKOnly:
            return kOK;
        default:
            return kCancel;
    }
}

// Why a form is being unloaded (QueryUnload's UnloadMode).
enum UnloadMode : std::int16_t {
    kFormControlMenu = 0,  // the close box or the system menu
    kFormCode = 1,         // Unload from code
    kAppWindows = 2,       // the session ends
    kAppTaskManager = 3,
    kFormMDIForm = 4,  // the MDI parent is closing
    kFormOwner = 5,    // the owner is closing
};

enum ShowMode : int { kModeless = 0, kModal = 1 };

// Numbers of the runtime errors the windows may trap.
enum ErrorNumber : int {
    kErrInvalidCall = 5,
    kErrNoArrayElement = 340,
    kErrInvalidProperty = 380,
    kErrInvalidIndex = 381,
};

// A runtime error of the forms layer (what the windows would trap with an
// error handler): an invalid property value, SetFocus on a hidden control, a
// missing control-array element.
class Error : public std::runtime_error {
  public:
    Error(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int number() const { return number_; }

  private:
    int number_;
};

}  // namespace forms
