#pragma once

#include "scene/geometry.h"

// The visual language shared by every screen: palette, type sizes, radii.
namespace style {

inline scene::Color backdrop() {
  return scene::Color::hex("1b1f3b");
}
inline scene::Color panel() {
  return scene::Color::hex("262b52");
}
inline scene::Color raised() {
  return scene::Color::hex("343b6e");
}
inline scene::Color slot() {
  return scene::Color::hex("141833");
}
inline scene::Color gold() {
  return scene::Color::hex("f8e55b");
}
inline scene::Color white() {
  return scene::Color::hex("ffffff");
}
inline scene::Color dim() {
  return scene::Color::hex("aab0d6");
}
inline scene::Color accent() {
  return scene::Color::hex("e0005f");
}
inline scene::Color good() {
  return scene::Color::hex("06d6a0");
}
inline scene::Color shade() {
  return scene::Color{8, 10, 28, 200};
}
// The rim of every card: the gold at 60 % over the panel, mixed ahead so the
// corners, where the rim's pieces meet, show no seams.
inline scene::Color rim() {
  return scene::Color::hex("a49b57");
}
// A second shade, between a card and a dialog opened over it.
inline scene::Color veil() {
  return scene::Color{8, 10, 28, 150};
}
inline scene::Color clear() {
  return scene::Color{255, 255, 255, 0};
}

inline constexpr float kCaption = 15;
inline constexpr float kBody = 22;
inline constexpr float kTitle = 40;
inline constexpr float kTileText = 28;
// Titles of panels and dialogs: gold, bold.
inline constexpr float kPanelTitle = 36;
inline constexpr float kRim = 3;

inline constexpr float kRadiusSmall = 10;
inline constexpr float kRadius = 16;
inline constexpr float kRadiusLarge = 28;

// Draw order of the screen's layers, lowest first. The diamond counter's
// groups rise to 5 during the big-diamond presentation.
inline constexpr int kZPresentation = 3;
inline constexpr int kZCounterRaised = 5;
inline constexpr int kZNotice = 6;
inline constexpr int kZGameOver = 6;
inline constexpr int kZPopup = 7;
inline constexpr int kZPanel = 8;
inline constexpr int kZTutorial = 9;
inline constexpr int kZStart = 10;
inline constexpr int kZQuit = 20;

// The smallest hit area of a button a finger presses: 44 points on a
// 360-point-wide phone are 70.4 design units.
inline constexpr float kFinger = 72;

// The board's frame sits below the top bar; cell coordinates hold inside it.
// The tool bar under it ends 26 px above the bottom, clear of a banner advert.
inline constexpr float kFrameY = 140;
inline constexpr float kCell = 86;
// The tool banner's back button lies in the 62 units between the top bar's
// buttons and the board's first row: its hit area takes that gap and the
// frame down to here, the top of the first row's last cell under it.
inline constexpr float kToolBackHitBottom = 90;

}  // namespace style
