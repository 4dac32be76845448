// DemonLook: the demon art's names and colours as the screens use them — sprites by demon id
// ("demon_portrait_<id>", "demon_figure_<id>", "demon_silhouette_<id>"), the card frame of each
// rarity, the clan emblems, and the rarity colours of the art direction. Pure functions; any
// thread.
#pragma once

#include <string>

#include "engine/ui/Geometry.h"
#include "gameplay/demons/DemonEnums.h"

namespace UI::DemonLook {

std::string PortraitSprite(int demonId);
std::string FigureSprite(int demonId);
std::string SilhouetteSprite(int demonId);

// "demon_frame_common" … "demon_frame_legendary".
const char* RarityFrame(Gameplay::Rarity rarity);
// "emblem_destroyer", "emblem_corruptor", "emblem_wanderer" (the destroyer's for None).
const char* ClanEmblem(Gameplay::DemonClans clan);
Engine::UI::Color RarityColor(Gameplay::Rarity rarity);
// The localization keys of the enumeration names ("Common", "destroyer", …).
const char* RarityKey(Gameplay::Rarity rarity);
const char* ClanKey(Gameplay::DemonClans clan);

}  // namespace UI::DemonLook
