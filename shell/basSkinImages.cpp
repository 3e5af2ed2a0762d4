/*
 * Builds the paths of the skin's images from the program folder, without checking that the files
 * exist.
 */
#include "shell/basSkinImages.h"

#include "platform/sys/Paths.h"

namespace shell {

std::string SkinFolder() {
    return sys::programFolder() + "skin/";
}

std::string SkinImage(SkinPart part) {
    // The order must match SkinPart, whose values index this table.
    static const char* const kNames[] = {"topic", "topicsub", "toolleft", "sidepiece", "sidecap"};
    return SkinFolder() + kNames[part] + ".png";
}

std::string SkinTabStrip(std::int16_t index) {
    return SkinFolder() + "maintab" + std::to_string(index) + ".png";
}

std::string SkinTabIcon(std::int16_t index) {
    return SkinFolder() + "tabicon" + std::to_string(index) + ".png";
}

}  // namespace shell
