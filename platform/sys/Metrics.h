#pragma once
// System metrics in pixels. The windows are drawn by our own backend with a
// fixed frame, so the values are constants rather than questions to the
// desktop; layouts computed from them are the same on every machine.
namespace sys {

inline constexpr int kCaptionHeightPx = 18;
inline constexpr int kFrameWidthPx = 4;
inline constexpr int kHScrollHeightPx = 16;

// The original's metric codes.
inline constexpr int kSmCyHScroll = 3;
inline constexpr int kSmCyCaption = 4;
inline constexpr int kSmCxFrame = 32;
inline constexpr int kSmCyFrame = 33;

// The metric of a code in pixels; 0 for codes the system never asks.
constexpr int systemMetricPx(int code) {
    switch (code) {
        case kSmCyHScroll:
            return kHScrollHeightPx;
        case kSmCyCaption:
            return kCaptionHeightPx;
        case kSmCxFrame:
        case kSmCyFrame:
            return kFrameWidthPx;
        default:
            return 0;
    }
}

}  // namespace sys
