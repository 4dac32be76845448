// ButtonAssignDemon: one slot of the gate on the gate screen. Empty, a tap asks the player for
// a demon (the demon request, with the slot's banned ids and level range, only demons in no
// gate) and summons the one chosen; occupied, a tap selects the slot (OnSlotSelected), which
// opens the slot card. An occupied slot shows its demon, its destruction and corruption, the
// time until the demon leaves, and its controls: accelerate (rubies, after the payment
// question; the demon's remaining service is fought at once and pays its gold) while it
// serves in an open gate, collect (the gold of the turns served) once it is ready or the gate
// has closed.
//
// Every action goes through the screen's GateActions, whose guard refuses a second tap while
// the first waits for the backend; refusals are shown with their reason there. Main thread.
// Built by the gate screen's builder (which sets the parts and `actions`); collaborators
// (screen manager as IRequestManager, data manager, popups, audio) are injected.
// Initialize binds it to a slot; the gate must outlive the binding.
#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/InjectionContext.h"
#include "ui/gate/GateLook.h"
#include "ui/screens/UIButtonBase.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace InGameData {
class GameDataManager;
class DemonCardData;
}  // namespace InGameData
namespace Gameplay {
struct DemonCard;
}
namespace Gameplay::Detail {
class GoH;
class GoHSlot;
}  // namespace Gameplay::Detail
namespace Audio {
class AudioEventEmitter;
}

namespace UI {
class IRequestManager;
class UtilityButton;
}  // namespace UI

namespace UI::Gate {

class GateActions;
class GatePaymentPopup;

class ButtonAssignDemon final : public UIButtonBase {
public:
    static constexpr const char* BaseSprite = "slot_empty";
    static constexpr const char* SelectedFrameSprite = "slot_frame_selected";

    Utility::Event<int> OnSlotSelected;

    Engine::UI::Image* demonImage = nullptr;
    Engine::UI::Text* summoningDurationText = nullptr;
    Engine::UI::Text* demonDestructionText = nullptr;
    Engine::UI::Text* demonCorruptionText = nullptr;
    Engine::GameObject* statsRow = nullptr;
    // The slot's frame: the gate's rarity, or the selected glow (one image either way, so a
    // selected slot costs no overlay).
    Engine::UI::Image* frameImage = nullptr;
    Engine::GameObject* readyGlow = nullptr;
    Engine::GameObject* closedCover = nullptr;
    UtilityButton* accelerateDemonButton = nullptr;
    Engine::UI::Text* accelerateCostText = nullptr;
    UtilityButton* collectButton = nullptr;
    Engine::UI::Text* collectGoldText = nullptr;
    Audio::AudioEventEmitter* roarSound = nullptr;
    Audio::AudioEventEmitter* summonSound = nullptr;
    GateActions* actions = nullptr;
    GatePaymentPopup* paymentPopup = nullptr;

    void Inject(Audio::IAudioManager* audio, IRequestManager* requests, InGameData::GameDataManager* data);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void Initialize(Gameplay::Detail::GoH* targetGoH, int goHSlotIndex, InGameData::DemonCardData* cards);
    void SetSelected(bool value);
    // The accelerate control: asks for the payment, then accelerates.
    void AccelerateDemon();
    // The collect control.
    void CollectDemonReward();
    // The selection's answer (null: closed without a choice).
    void OnDemonRequestCompleted(Gameplay::DemonCard* targetDemon);

    Gameplay::Detail::GoH* TargetGoH() const { return targetGoH; }
    Gameplay::Detail::GoHSlot* Slot() const;
    int SlotIndex() const { return slotIndex; }
    bool Selected() const { return selected; }
    // The look's states: a demon in the slot, ready to collect (or the gate closed), selected,
    // the gate closed or destroyed.
    bool DemonSummoned() const { return showsDemon; }
    bool DemonReady() const { return showsReady; }
    bool Closed() const { return showsClosed; }
    Utility::DateTime DemonDeathDate() const { return demonDeathDate; }

protected:
    void Awake() override;
    void Update() override;
    void OnSubmit() override;

private:
    void Refresh();
    void SetDeathDate();
    void ShowFrame();
    void PlayRoar();
    void EmitGold(int64_t gold);

    Gameplay::Detail::GoH* targetGoH = nullptr;
    InGameData::DemonCardData* demonCardsData = nullptr;
    IRequestManager* requestManager = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    int slotIndex = -1;
    int rarity = 0;
    bool initialized = false;
    bool selected = false;
    bool showsDemon = false;
    bool showsReady = false;
    bool showsClosed = false;
    bool looked = false;
    const void* shownDemon = nullptr;
    Utility::DateTime demonDeathDate;
    ShownNumber shownSeconds;
    ShownNumber shownDestruction;
    ShownNumber shownCorruption;
    ShownNumber shownCost;
    ShownNumber shownGold;
};

}  // namespace UI::Gate
