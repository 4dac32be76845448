// SelectDemonScreen: the demon selection screen — it answers demon requests. Request shows the
// screen (through the screen manager) and keeps the callback; only demons the player owns cards
// of are listed, each marked by the request's rules (level range, banned ids, already in a gate:
// the "banned" and "summoned" badges); choosing a qualifying demon (its summon action or the
// demon card's submit) answers with that card and goes back; closing the screen without a
// choice answers with nullptr, so every request is answered exactly once. A newer request
// answers the pending one with nullptr first.
//
// Built by BuildDemonScreens (demonPopupPrefab makes one popup; the popups are made when the
// screen starts); a bare screen (no popups, no data) still answers requests. Main thread; the data
// manager, wallet and popups are injected.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/InjectionContext.h"
#include "ui/screens/RequestParameters.h"
#include "ui/screens/DemonRequestScreen.h"

namespace Gameplay {
struct DemonCard;
}
namespace Economy {
class PlayerWallet;
}
namespace InGameData {
class GameDataManager;
class IUIMessageManager;
}  // namespace InGameData

namespace UI {

class UIScreenManager;
class UIDemonCard;
class SummonDemonPopup;
enum class UIDemonActions;

class SelectDemonScreen : public DemonRequestScreen {
public:
    static constexpr const char* NoRequestWarning = "No demon request submitted, but SelectDemonScreen used";

    std::function<SummonDemonPopup&(Engine::GameObject& parent)> demonPopupPrefab;
    Engine::GameObject* demonButtonPanel = nullptr;
    UIDemonCard* uiDemonCard = nullptr;

    void SetScreenManager(UIScreenManager* manager) override { screenManager = manager; }
    void InjectSelection(InGameData::GameDataManager* data, Economy::PlayerWallet* wallet,
                         InGameData::IUIMessageManager* messages);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Request(DemonCallback callback, RequestParameters parameters) override;
    // The player's choice: answers the pending request and goes back.
    void ChooseDemon(Gameplay::DemonCard* card) { OnDemonSubmited(card); }
    void OnDemonSubmited(Gameplay::DemonCard* card);
    void OnPopupSelected(SummonDemonPopup* popup);
    void OnPopupAction(UIDemonActions action, SummonDemonPopup* popup);
    void ShowDemonScreen(SummonDemonPopup* popup);
    void OnLevelUp(Gameplay::DemonCard* card);

    // The request's rules for one card: passes (qualifies) and banned (level range, ids).
    bool CardChecksParameters(const Gameplay::DemonCard& card) const;
    bool CardChecksBanned(const Gameplay::DemonCard& card) const;

    bool HasPendingRequest() const { return static_cast<bool>(pending); }
    const RequestParameters& Parameters() const { return parameters; }
    const std::vector<SummonDemonPopup*>& DemonPopups() const { return demonPopups; }
    const std::vector<Gameplay::DemonCard*>& ValidCards() const { return validCards; }

    void Hide() override;
    void Close() override;

protected:
    void Start() override;

private:
    void Answer(Gameplay::DemonCard* card);
    void SetDemonPopups();
    bool AssignedToGate(const Gameplay::DemonCard& card) const;
    int OwnedCards(const Gameplay::DemonCard& card) const;

    UIScreenManager* screenManager = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    Economy::PlayerWallet* playerWallet = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    DemonCallback pending;
    RequestParameters parameters;
    bool hasParameters = false;
    std::vector<SummonDemonPopup*> demonPopups;
    std::vector<Gameplay::DemonCard*> validCards;
    bool popupsBuilt = false;
};

}  // namespace UI
