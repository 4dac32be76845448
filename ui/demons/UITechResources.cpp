/*
 * Picks sprite names for a tech's target and for a price's currency number, with a default sprite
 * for values that have no case. Default() hands out one shared constant set, built on its first
 * call and kept until the program ends.
 */
#include "ui/demons/UITechResources.h"

namespace UI {

const char* UITechResources::IconFor(Gameplay::TechTargetType target) const {
    using T = Gameplay::TechTargetType;
    switch (target) {
        case T::demonSelf: return DemonIcon();
        case T::demonsCorruptor:
        case T::demonsWanderer:
        case T::demonsDestroyer:
        case T::demonAll: return MultiDemonIcon();
        case T::goh: return GoHIcon();
        default: return GameplayIcon();
    }
}

const char* UITechResources::CurrencyIcon(int currencyType) {
    switch (currencyType) {
        case 0: return "icon_souls";
        case 1: return "icon_mana";
        case 3: return "icon_ruby";
        default: return "icon_gold";
    }
}

const UITechResources& UITechResources::Default() {
    static const UITechResources resources;
    return resources;
}

}  // namespace UI
