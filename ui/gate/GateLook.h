// GateLook: the gate screens' shared look — the colours of the rarities and of the gate's bars,
// the portal ring of each rarity, and the small text helpers that rewrite a label only when
// the number it shows has changed (so a steady frame formats and allocates nothing).
// Plain functions; main thread (the helpers write widgets).
#pragma once

#include <cstdint>
#include <string>

#include "accounts/localization/Numbers.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Text.h"
#include "gameplay/demons/DemonCard.h"
#include "gameplay/gates/GoHEnums.h"

namespace UI::Gate {

using Engine::UI::Color;

inline constexpr Color CommonColor = Color::FromHex("#9AA3AD");
inline constexpr Color RareColor = Color::FromHex("#3D8BFF");
inline constexpr Color EpicColor = Color::FromHex("#A24DFF");
inline constexpr Color LegendaryColor = Color::FromHex("#FF9F1C");
inline constexpr Color CorruptionColor = Color::FromHex("#7B2D8E");
inline constexpr Color HeatColor = Color::FromHex("#E2452B");
inline constexpr Color PopulationColor = Color::FromHex("#6BCB5B");
// Stat texts: a previewed change, a value as the gate has it, above it, below it.
inline constexpr Color ModColor = Color::FromHex("#5B8CFF");
inline constexpr Color NormalColor = Color::FromHex("#F4EDE1");
inline constexpr Color BuffColor = Color::FromHex("#6BCB5B");
inline constexpr Color DebuffColor = Color::FromHex("#E0473E");

// Common 0 to Legendary 3; anything else reads as common.
inline Color RarityColor(int rarity) {
    switch (rarity) {
        case 1:
            return RareColor;
        case 2:
            return EpicColor;
        case 3:
            return LegendaryColor;
        default:
            return CommonColor;
    }
}

inline const char* RingSprite(int rarity) {
    switch (rarity) {
        case 1:
            return "gate_ring_rare";
        case 2:
            return "gate_ring_epic";
        case 3:
            return "gate_ring_legendary";
        default:
            return "gate_ring_common";
    }
}

inline const char* SlotFrameSprite(int rarity) {
    switch (rarity) {
        case 1:
            return "slot_frame_rare";
        case 2:
            return "slot_frame_epic";
        case 3:
            return "slot_frame_legendary";
        default:
            return "slot_frame_common";
    }
}

inline bool IsClosedState(Gameplay::Detail::GoHState state) {
    return state == Gameplay::Detail::GoHState::closed || state == Gameplay::Detail::GoHState::destroyed;
}

// A demon's picture on the gate screens: its card's portrait, else its figure, else the
// game's portrait by id ("demon_portrait_<id>", as the map's gate buttons show it).
inline std::string DemonPicture(const Gameplay::DemonCard* card, int demonId) {
    if (card != nullptr && !card->DemonPortrait().empty()) return card->DemonPortrait();
    if (card != nullptr && !card->DemonSprite().empty()) return card->DemonSprite();
    return "demon_portrait_" + std::to_string(demonId);
}

// A number shown on a label, rewritten only when it changes.
struct ShownNumber {
    int64_t value = INT64_MIN;

    bool Changed(int64_t now) {
        if (now == value) return false;
        value = now;
        return true;
    }
    void Reset() { value = INT64_MIN; }
};

inline void ShowPlainNumber(Engine::UI::Text* text, ShownNumber& shown, int64_t value) {
    if (text != nullptr && shown.Changed(value)) text->SetText(std::to_string(value));
}

// "current/initial", each with simple spaces between thousands.
inline void ShowFraction(Engine::UI::Text* text, ShownNumber& shown, int64_t current, int64_t total) {
    if (text == nullptr || !shown.Changed(current * 1'000'003 + total)) return;
    text->SetText(Localization::Numbers::DisplayWithSimpleSpaces(static_cast<double>(current)) + "/" +
                  Localization::Numbers::DisplayWithSimpleSpaces(static_cast<double>(total)));
}

}  // namespace UI::Gate
