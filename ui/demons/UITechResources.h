// UITechResources: the icons that tell a tech's target at a glance (the demon itself, several
// demons, the gate, the game) and the currency icons of price tags. A plain value with the
// game's sprite names; any thread.
#pragma once

#include "gameplay/techs/TechEnums.h"

namespace UI {

struct UITechResources {
    const char* demonTechIcon = "tech_icon_demon";
    const char* gohTechIcon = "tech_icon_goh";
    const char* gameplayTechIcon = "tech_icon_gameplay";
    const char* multiDemonsTechIcon = "tech_icon_multidemon";

    const char* DemonIcon() const { return demonTechIcon; }
    const char* GoHIcon() const { return gohTechIcon; }
    const char* GameplayIcon() const { return gameplayTechIcon; }
    const char* MultiDemonIcon() const { return multiDemonsTechIcon; }

    // demonSelf: the demon; the clans and all demons: several; the gate: the gate; every other
    // target (the tech trees, the game): the game.
    const char* IconFor(Gameplay::TechTargetType target) const;

    // The icon of a CurrencyType value (souls, mana, gold, rubies; gold for any other).
    static const char* CurrencyIcon(int currencyType);

    static const UITechResources& Default();
};

}  // namespace UI
