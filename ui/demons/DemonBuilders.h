// DemonBuilders: the builders (our prefabs) of the demon screens and their parts.
//
//   BuildDemonScreens   the demon selection screen ("SelectDemonScreen") and the collection
//                       ("DemonScreenManager") under `screens`, each with its own demon card;
//                       adds the DemonScreenActions to `screens`.
//   BuildDemonOverlay   "DemonOverlay" on `parent`, to be built after everything it must cover:
//                       the level-up popup ("DemonLevelUpPopup") and the summon effect
//                       ("SummonAnimation").
//   BuildTechPanel      a demon's tech tree, three tiers of `buttonsPerTier` TechButtons with
//                       their confirmation ("TechConfirmation"), on a new child "TechPanel" of
//                       `parent` stretched over it. Usable from any screen: the slot card of a
//                       gate builds one with canActivateTechs true, subscribes to its
//                       OnTechPreview / OnPreviewCancel and calls InitializeTechPanel(card, gate).
//                       A panel needs the scene's DemonScreenActions (BuildDemonScreens) to buy.
//   BuildTechButton     one TechButton (`size` points square, centred in `parent`; place it with
//                       RectOf): slot, state ring, target icon, doors, used mark, price tag. The
//                       gate's own tech panel builds its buttons with it.
//   BuildDemonProgressBar  the card progress of one demon, stretched over `parent`.
//
// Object names are the names scripts tap and dumps show (DemonButton_<id>, SummonPopup_<id>,
// ButtonSummon, ButtonDemonInfo, ButtonReadyToLevelUp (a popup's), ButtonLevelUpDemon (the card's), ButtonNextDemon, ButtonPreviousDemon,
// ButtonCloseDemonCard, ButtonSubmitDemon, TechButton_<tier>_<index>, ButtonBuyTech,
// ButtonCancelTech, ButtonCloseLevelUp). Call while the scene is being built (the prefabs stored
// on the screens run later, on the main thread).
#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace UI {

class DemonLevelUpPopup;
class DemonProgressBar;
class DemonScreenManager;
class TechButton;
class SelectDemonScreen;
class SummonAnimationController;
class UIDemonCard;
class UITechPanel;

struct DemonScreens {
    SelectDemonScreen* select = nullptr;
    DemonScreenManager* collection = nullptr;
};

DemonScreens BuildDemonScreens(Engine::GameObject& screens);
struct DemonOverlay {
    DemonLevelUpPopup* levelUp = nullptr;
    SummonAnimationController* summon = nullptr;
};
DemonOverlay BuildDemonOverlay(Engine::GameObject& parent);
UITechPanel& BuildTechPanel(Engine::GameObject& parent, bool canActivateTechs, int buttonsPerTier = 3);
TechButton& BuildTechButton(Engine::GameObject& parent, std::string name, float size);
DemonProgressBar& BuildDemonProgressBar(Engine::GameObject& parent);
// The demon card over a screen's content; `withSubmit` adds the summon button.
UIDemonCard& BuildDemonCard(Engine::GameObject& parent, bool withSubmit);

}  // namespace UI
