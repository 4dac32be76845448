// UIStyle: the art direction's colours, fonts and sizes as the screens' builders use them, so
// every screen reads as one game. Plain constants; any thread.
#pragma once

#include "engine/ui/Geometry.h"

namespace UI::Style {

using Engine::UI::Color;

inline constexpr Color Panel = Color::FromHex("#1E1726E6");
inline constexpr Color PanelDark = Color::FromHex("#14101AE6");
inline constexpr Color Gold = Color::FromHex("#C89B4A");
inline constexpr Color Glow = Color::FromHex("#FFB347");
inline constexpr Color TextOnDark = Color::FromHex("#F4EDE1");
inline constexpr Color TextMuted = Color::FromHex("#B7A99A");
inline constexpr Color Positive = Color::FromHex("#6BCB5B");
inline constexpr Color Negative = Color::FromHex("#E0473E");
inline constexpr Color Dim = Color::FromHex("#00000099");
inline constexpr Color Clear = Color::FromHex("#00000000");
inline constexpr Color White = Color::FromHex("#FFFFFF");

// Font families of the text widget.
inline constexpr const char* TitleFont = "title";
inline constexpr const char* BodyFont = "body";
inline constexpr const char* BoldFont = "bold";

// Sizes in logical points.
inline constexpr float TitleSize = 28;
inline constexpr float SectionSize = 20;
inline constexpr float BodySize = 16;
inline constexpr float SmallSize = 14;
inline constexpr float TouchTarget = 44;
inline constexpr float ButtonHeight = 56;
inline constexpr float Margin = 12;

// The status strip at the top (currency panel and level) and what the screens leave free.
inline constexpr float HudHeight = 112;

// Canvas order, back to front: the map, the screens, the loading art, the popups.
inline constexpr int MapSortOrder = 0;
inline constexpr int ScreensSortOrder = 10;
inline constexpr int LoadingSortOrder = 50;
inline constexpr int PopupsSortOrder = 100;

}  // namespace UI::Style
