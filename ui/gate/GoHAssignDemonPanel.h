// GoHAssignDemonPanel: ties the gate screen's slot buttons, the slot card and the gate together.
// Binding a gate initializes one button per slot (interactable only while the gate is open) and
// selects the first occupied slot; a slot selected by a tap fills and shows the slot card while
// the gate is open. Every frame: a gate that is not open hides the card; an open gate with a
// demon always shows one. Summons and collections reschedule the "demons ready" notification.
//
// Built by the gate screen's builder (buttons and card set there); the data manager and the
// notifications manager are injected (either may be absent). Main thread; the gate outlives
// the binding.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace InGameData {
class GameDataManager;
}
namespace Gameplay {
class NotificationsManager;
}
namespace Gameplay::Detail {
class Demon;
class GoH;
class GoHSlot;
}  // namespace Gameplay::Detail

namespace UI::Gate {

class ButtonAssignDemon;
class UIGoHSlotCard;

class GoHAssignDemonPanel final : public Engine::Component {
public:
    std::vector<ButtonAssignDemon*> assignDemonButtons;
    UIGoHSlotCard* slotDisplayCard = nullptr;

    void Inject(InGameData::GameDataManager* data, Gameplay::NotificationsManager* notifications);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void SetGoH(Gameplay::Detail::GoH* goh);
    void SetSlotSelected(int slotIndex);
    void SetDefaultSlotSelected();
    // Whether the player has a slot selected.
    bool AnySelected() const;
    Gameplay::Detail::GoH* Gate() const { return goh; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnDemonSummoned(Gameplay::Detail::GoHSlot& slot, Gameplay::Detail::Demon& demon);
    void OnDemonUnsummoned(Gameplay::Detail::GoHSlot& slot, Gameplay::Detail::Demon& demon);
    void Unsubscribe();

    InGameData::GameDataManager* dataManager = nullptr;
    Gameplay::NotificationsManager* notificationsManager = nullptr;
    Gameplay::Detail::GoH* goh = nullptr;
};

}  // namespace UI::Gate
