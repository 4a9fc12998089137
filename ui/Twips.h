// Window positions and sizes are kept in twips, as the layout was drawn.
#pragma once

#include <QRect>
#include <QSize>

namespace sorivant {

inline constexpr int kTwipsPerPixel = 15;  // at 96 dpi

constexpr int TwipsToPixels(int twips) {
    return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel;
}
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

inline QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// The layout is drawn in the window's outer size, measured with a frame of 4
// pixels at each side and an 18-pixel caption. Holding that frame fixed, not
// whatever the desktop draws, keeps the controls where the layout puts them
// under any window decoration.
inline constexpr QSize kLayoutFrame{8, 26};

}  // namespace sorivant
