#pragma once
// The skin's part images: files the build draws into the "skin" folder beside
// the program (see resources/skin). Pictures name them by path.
#include <cstdint>
#include <string>

namespace shell {

enum SkinPart {
    kSkinTopic,      // banner at the top of the sidebar
    kSkinTopicSub,   // emblem over the banner
    kSkinToolLeft,   // the piece between the banner and a view's tool bar
    kSkinSidePiece,  // the piece repeated down the sidebar (also the cover of a hidden tab)
    kSkinSideCap,    // the bottom cap of the sidebar
};

// The folder of the skin images (ends in a separator).
std::string SkinFolder();
std::string SkinImage(SkinPart part);
// Tab strip i shows tab i highlighted; icon i is the picture of tab i.
std::string SkinTabStrip(std::int16_t index);
std::string SkinTabIcon(std::int16_t index);

}  // namespace shell
