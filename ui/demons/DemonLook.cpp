/*
 * Turns a demon's id, rarity or clan into sprite names, colours and localization keys. Ids are
 * appended unchecked, so the matching art has to exist under that name. The enumeration lookups
 * each end in a fallback return, so they give a usable result for every input.
 */
#include "ui/demons/DemonLook.h"

namespace UI::DemonLook {

// Id 7 gives "demon_portrait_7"; the two below follow the same pattern.
std::string PortraitSprite(int demonId) { return "demon_portrait_" + std::to_string(demonId); }
std::string FigureSprite(int demonId) { return "demon_figure_" + std::to_string(demonId); }
std::string SilhouetteSprite(int demonId) { return "demon_silhouette_" + std::to_string(demonId); }


// Common leaves the switch for the final return, so a rarity added later would get the common
// frame until it has its own case.
const char* RarityFrame(Gameplay::Rarity rarity) {
    switch (rarity) {
        case Gameplay::Rarity::Rare: return "demon_frame_rare";
        case Gameplay::Rarity::Epic: return "demon_frame_epic";
        case Gameplay::Rarity::Legendary: return "demon_frame_legendary";
        case Gameplay::Rarity::Common: break;
    }
    return "demon_frame_common";
}

const char* ClanEmblem(Gameplay::DemonClans clan) {
    switch (clan) {
        case Gameplay::DemonClans::corruptor: return "emblem_corruptor";
        case Gameplay::DemonClans::wanderer: return "emblem_wanderer";
        case Gameplay::DemonClans::destroyer:
        case Gameplay::DemonClans::None: break;
    }
    return "emblem_destroyer";
}

// Shared by the level-up popup's texts and the progress bar's maximum-level background, so a
// change here recolours both.
Engine::UI::Color RarityColor(Gameplay::Rarity rarity) {
    switch (rarity) {
        case Gameplay::Rarity::Rare: return Engine::UI::Color::FromHex("#3D8BFF");
        case Gameplay::Rarity::Epic: return Engine::UI::Color::FromHex("#A24DFF");
        case Gameplay::Rarity::Legendary: return Engine::UI::Color::FromHex("#FF9F1C");
        case Gameplay::Rarity::Common: break;
    }
    return Engine::UI::Color::FromHex("#9AA3AD");
}

const char* RarityKey(Gameplay::Rarity rarity) {
    switch (rarity) {
        case Gameplay::Rarity::Rare: return "Rare";
        case Gameplay::Rarity::Epic: return "Epic";
        case Gameplay::Rarity::Legendary: return "Legendary";
        case Gameplay::Rarity::Common: break;
    }
    return "Common";
}

// None reads as the destroyer, as in ClanEmblem, which keeps word and emblem in agreement.
const char* ClanKey(Gameplay::DemonClans clan) {
    switch (clan) {
        case Gameplay::DemonClans::corruptor: return "corruptor";
        case Gameplay::DemonClans::wanderer: return "wanderer";
        case Gameplay::DemonClans::destroyer:
        case Gameplay::DemonClans::None: break;
    }
    return "destroyer";
}

}  // namespace UI::DemonLook
