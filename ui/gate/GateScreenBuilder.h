// GateScreenBuilder: the builders (our prefabs) of the gate screen and the attack overview.
//
//   BuildGateScreen      the gate screen ("UIGoHCard") under `screens`: header with the gate's
//                        name and the arrows to the previous / next gate ("ButtonPreviousGoH",
//                        "ButtonNextGoH"), the gate's values and bars, reward tiers and claim
//                        ("GoHRewardButton"), the gate's techs ("GoHTech_<i>"), the slots
//                        ("ButtonAssignDemon_<i>", with "ButtonAccelerate_<i>" and
//                        "ButtonCollect_<i>"), the slot card ("UIGoHSlotCard" with its
//                        "TechPanel" holder) and the payment question ("GatePaymentPopup":
//                        "ButtonConfirmPayment", "ButtonCancelPayment").
//   BuildAttackScreen    the attack overview ("UIAttackScreen"): a scrolled column of cards
//                        ("AttackScreenCard_<i>", each with "ButtonEnterGoH" or "ButtonClaimGoH")
//                        and the next-gate text ("NextGohOpensPanel").
//   BuildAttackScreenButton  the home screen's control that opens the overview ("ButtonAttacks").
//
// Object names are what scripts tap and dumps show. Call while the UI scene is being built.
#pragma once

#include "engine/core/GameObject.h"

namespace UI {
class UIScreen;
}

namespace UI::Gate {

class UIGoHCard;
class UIAttackScreen;

UIGoHCard& BuildGateScreen(Engine::GameObject& screens);
UIAttackScreen& BuildAttackScreen(Engine::GameObject& screens);
void BuildAttackScreenButton(Engine::GameObject& homeScreen, UIScreen& attackScreen);

}  // namespace UI::Gate
