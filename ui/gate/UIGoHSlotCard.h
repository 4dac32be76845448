// UIGoHSlotCard: the card of the selected slot on the gate screen — the demon's portrait, name
// ("<NAME> SKILLS"), level, rarity and clan, and the squad's destruction and corruption (the
// sums over every occupied slot of the gate), coloured against the demon's base values; and the
// holder of the demon's tech panel (object "TechPanel"), whose preview of a tech shows the
// squad's numbers with it and is passed on (OnTechPreview / OnPreviewCancel) to the gate screen.
//
// Refreshed at every turn end and on fill while the clock runs; hides itself when its demon
// leaves the slot. Built by the gate screen's builder (which sets the parts); main thread.
// The gate outlives the binding (InitializeCard).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InjectionContext.h"
#include "gameplay/demons/DemonStats.h"
#include "ui/gate/GateLook.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Localization {
class LocalizationText;
}
namespace InGameData {
class GameDataManager;
}
namespace Utility {
class TechPreviewInfo;
}
namespace Gameplay::Detail {
class Demon;
class GoH;
class GoHSlot;
}  // namespace Gameplay::Detail

namespace UI {
class UITechPanel;
}

namespace UI::Gate {

class UIGoHSlotCard final : public Engine::Component {
public:
    static constexpr const char* TitleKey = "goh_playerSkills";
    static constexpr const char* LevelKey = "goh_level";

    Utility::Event<const Utility::TechPreviewInfo&> OnTechPreview;
    Utility::Event<> OnPreviewCancel;

    Localization::LocalizationText* nameText = nullptr;
    Localization::LocalizationText* levelText = nullptr;
    Engine::UI::Text* rarityText = nullptr;
    Engine::UI::Text* destructionSquadText = nullptr;
    Engine::UI::Text* corruptionSquadText = nullptr;
    Engine::UI::Image* demonImage = nullptr;
    // The demon's tech tree, opened from the card over the gate's values (they have the room;
    // the slots stay in reach below) and closed with the card. The builder sends its OnTechPreview /
    // OnPreviewCancel to PreviewStats / CancelPreview and raises them on.
    UI::UITechPanel* techPanel = nullptr;
    Engine::GameObject* techArea = nullptr;

    void Inject(InGameData::GameDataManager* data);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void InitializeCard(Gameplay::Detail::GoH* targetGoH, int slotIndex);
    void Show();
    void Hide();
    bool IsShown() const;

    // The squad's numbers with the tech's effects on this demon, until CancelPreview.
    void PreviewStats(const Utility::TechPreviewInfo& info);
    void CancelPreview();

    int GetSquadDestruction() const;
    int GetSquadCorruption() const;
    Gameplay::Detail::GoH* TargetGoH() const { return targetGoH; }
    int SlotIndex() const { return slotIndex; }
    Gameplay::Detail::GoHSlot* TargetSlot() const;
    Gameplay::Detail::Demon* TargetDemon() const;
    bool PreviewingTech() const { return previewingTech; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();
    void HandleTurnEnd() { Refresh(); }
    void HandleDemonUnsummoned(Gameplay::Detail::GoHSlot& slot, Gameplay::Detail::Demon& demon);
    void SetStatsValues(const Gameplay::DemonStats& stats);
    void Unsubscribe();

    InGameData::GameDataManager* dataManager = nullptr;
    Gameplay::Detail::GoH* targetGoH = nullptr;
    Gameplay::Detail::GoHSlot* subscribedSlot = nullptr;
    int slotIndex = -1;
    bool previewingTech = false;
    ShownNumber shownDestruction;
    ShownNumber shownCorruption;
};

}  // namespace UI::Gate
