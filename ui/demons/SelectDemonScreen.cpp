/*
 * Answers one demon request at a time with the player's choice or with nullptr. Request stores the
 * rules, marks each popup by them, collects the qualifying cards and then keeps the callback. A
 * popup's summon action and the demon card's submit both end in OnDemonSubmited, while Close and a
 * newer Request give the empty answer. All of these go through Answer, which clears the callback
 * before calling it.
 */
#include "ui/demons/SelectDemonScreen.h"

#include <algorithm>

#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/EngineLog.h"
#include "gameplay/demons/DemonCard.h"
#include "ui/demons/DemonInstances.h"
#include "ui/demons/DemonScreenActions.h"
#include "ui/demons/SummonAnimationController.h"
#include "ui/demons/SummonDemonPopup.h"
#include "ui/demons/UIDemonCard.h"
#include "ui/screens/UIScreenManager.h"

namespace UI {

void SelectDemonScreen::InjectDependencies(Engine::InjectionContext& context) {
    UIScreen::InjectDependencies(context);
    context.Call(this, &SelectDemonScreen::InjectSelection);
}

void SelectDemonScreen::InjectSelection(InGameData::GameDataManager* data, Economy::PlayerWallet* wallet,
                                        InGameData::IUIMessageManager* messages) {
    dataManager = data;
    playerWallet = wallet;
    messageManager = messages;
}

void SelectDemonScreen::Start() {
    SetDemonPopups();
    if (uiDemonCard != nullptr) uiDemonCard->OnDemonSubmited.Add(this, &SelectDemonScreen::OnDemonSubmited);
}

void SelectDemonScreen::SetDemonPopups() {
    // Both Start and Request come here, and whichever finds everything in place first builds the
    // popups. The flag is set only after the other checks pass, so an early call without data can
    // be made good by a later one.
    if (popupsBuilt || dataManager == nullptr || demonButtonPanel == nullptr || !demonPopupPrefab) return;
    popupsBuilt = true;
    for (auto& card : dataManager->DemonCardsData().DemonCards()) {
        SummonDemonPopup& popup = demonPopupPrefab(*demonButtonPanel);
        popup.Object().SetName("SummonPopup_" + std::to_string(card.DemonId()));
        DemonInstances::Inject(popup.Object());
        popup.InitializePopup(&card);
        demonPopups.push_back(&popup);
        popup.OnPopUpSelected.Add(this, &SelectDemonScreen::OnPopupSelected);
        popup.OnActionSubmitted.Add(this, &SelectDemonScreen::OnPopupAction);
        popup.SetFocused(false);
    }
}

// A demon without an entry in the wallet, or a missing wallet, counts as 0 cards, which keeps its
// popup hidden.
int SelectDemonScreen::OwnedCards(const Gameplay::DemonCard& card) const {
    if (playerWallet == nullptr) return 0;
    for (const auto& collectible : playerWallet->DemonCollectibles())
        if (collectible.DemonId() == card.DemonId()) return collectible.DemonCards();
    return 0;
}

bool SelectDemonScreen::AssignedToGate(const Gameplay::DemonCard& card) const {
    return dataManager != nullptr && card.TargetDemon != nullptr &&
           dataManager->GetGoHAssignedToDemon(*card.TargetDemon) != nullptr;
}

// Both level limits are inclusive: with minLevel 3 and maxLevel 7, levels 3 and 7 pass while 2 and
// 8 are banned. The id list is searched only for cards within the range. Without a request nothing
// is banned.
bool SelectDemonScreen::CardChecksBanned(const Gameplay::DemonCard& card) const {
    if (!hasParameters) return false;
    const int level = card.Level();
    if (level < parameters.minLevel || level > parameters.maxLevel) return true;
    const auto& banned = parameters.bannedDemonIds;
    return std::find(banned.begin(), banned.end(), card.DemonId()) != banned.end();
}

bool SelectDemonScreen::CardChecksParameters(const Gameplay::DemonCard& card) const {
    if (!hasParameters) return true;
    // Being in a gate rules a card out only when the request asks for available demons; otherwise
    // an assigned demon can still qualify.
    if (parameters.available && AssignedToGate(card)) return false;
    return !CardChecksBanned(card);
}

void SelectDemonScreen::Request(DemonCallback callback, RequestParameters value) {
    // The earlier request is answered while its own parameters are still stored; only then are
    // they replaced.
    Answer(nullptr);
    parameters = std::move(value);
    hasParameters = true;
    if (screenManager != nullptr) screenManager->SetScreen(this);
    // Does nothing if the popups exist; otherwise this makes them for a request that arrives
    // before Start.
    SetDemonPopups();
    validCards.clear();
    for (SummonDemonPopup* popup : demonPopups) {
        Gameplay::DemonCard* card = popup->TargetDemon();
        const int owned = card != nullptr ? OwnedCards(*card) : 0;
        // Popups stay in the list and are only switched on or off, so the next request can show
        // them again.
        popup->Object().SetActive(owned > 0);
        if (card == nullptr) continue;
        // The three marks are set before Qualifies is asked below, so the answer belongs to this
        // request and not the previous one.
        popup->ValidDemon = CardChecksParameters(*card);
        popup->SummonedDemon = parameters.available && AssignedToGate(*card);
        popup->BannedDemon = CardChecksBanned(*card);
        popup->SetFocused(false);
        if (owned > 0 && popup->Qualifies()) validCards.push_back(card);
    }
    // Stored last, so a Close reached through SetScreen above cannot answer the new request with
    // nullptr.
    pending = std::move(callback);
}

void SelectDemonScreen::OnDemonSubmited(Gameplay::DemonCard* card) {
    if (!pending) {
        Engine::EngineLog::Warning(NoRequestWarning);
        return;
    }
    // Answered before going back: if leaving the screen closes it, Close finds this request
    // already settled and does not send nullptr in place of the choice.
    Answer(card);
    if (screenManager != nullptr) screenManager->PreviousScreen();
    // The summon animation is only for a real card; a null choice still answers and goes back.
    if (card != nullptr)
        if (auto* summon = SummonAnimationController::Find(*this)) summon->SummonAnimation(card);
}

void SelectDemonScreen::OnPopupSelected(SummonDemonPopup* selected) {
    // Focus moves as a whole: the selected popup gains it and the others lose it in the same pass.
    for (SummonDemonPopup* popup : demonPopups) popup->SetFocused(popup == selected);
}

void SelectDemonScreen::OnPopupAction(UIDemonActions action, SummonDemonPopup* popup) {
    switch (action) {
        case UIDemonActions::summon: OnDemonSubmited(popup->TargetDemon()); break;
        case UIDemonActions::info: ShowDemonScreen(popup); break;
        case UIDemonActions::levelUp: OnLevelUp(popup->TargetDemon()); break;
        case UIDemonActions::speedUp: break;
    }
}

void SelectDemonScreen::ShowDemonScreen(SummonDemonPopup* popup) {
    if (uiDemonCard == nullptr || popup == nullptr) return;
    uiDemonCard->Object().SetActive(true);
    // The arrows cycle through the demons that qualify; an empty list would mean every card.
    std::vector<Gameplay::DemonCard*> cards = validCards;
    // With no qualifying card, the list holds just the chosen demon, so the arrows stay on it.
    if (cards.empty()) cards.push_back(popup->TargetDemon());
    uiDemonCard->InitializeCard(popup->TargetDemon(), popup->Qualifies(), cards);
}

// The screen itself is the owner passed to Run, so one level-up at a time is allowed across all
// its popups; another press meanwhile is ignored and gets no callback.
void SelectDemonScreen::OnLevelUp(Gameplay::DemonCard* card) {
    DemonScreenActions* actions = DemonScreenActions::Find(*this);
    if (card == nullptr || actions == nullptr) return;
    // The player actions show a refusal as "TODO: Handle demon levelup error: " and the reason.
    actions->Run(
        this, [id = card->DemonId()](Actions::PlayerActions& player, Actions::ActionDone done) { player.LevelUp(id, std::move(done)); },
        [this, actions](const std::optional<Actions::ActionRefusal>& refusal) {
            // Ends the call for success and refusal alike. Only a success clears the focus; after
            // a refusal the popups stay as they were.
            actions->Finished(refusal);
            if (!refusal)
                for (SummonDemonPopup* popup : demonPopups) popup->SetFocused(false);
        });
}

// Hiding leaves the request pending, unlike Close, so it can still be answered when the screen is
// shown again.
void SelectDemonScreen::Hide() {
    UIScreen::Hide();
    if (uiDemonCard != nullptr) uiDemonCard->Hide();
}

void SelectDemonScreen::Close() {
    UIScreen::Close();
    // Does nothing when a choice has already been answered, so the requester is not called twice.
    Answer(nullptr);
    hasParameters = false;
    if (uiDemonCard != nullptr) uiDemonCard->Hide();
}

void SelectDemonScreen::Answer(Gameplay::DemonCard* card) {
    if (!pending) return;
    // Cleared first: the callback may make a new request.
    DemonCallback callback = std::move(pending);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; the
    // checks on `pending` depend on that.
    pending = nullptr;
    callback(card);
}

}  // namespace UI
