// UITechPanel: a demon's tech tree as up to three tiers of TechButtons, with the confirmation
// the buttons ask. On the demon card (canActivateTechs false) it only shows the tree: the button
// states are never set and a press shows no preview. On a gate's slot card (canActivateTechs
// true) every frame it shows each tech's state from the demon's tree while the demon fights in
// the gate, and every tech as unavailable once the slot's demon is ready (or is not in the gate);
// there a press previews the tech (OnTechPreview) and a confirmed purchase buys it with mana.
// Every preview ends with OnPreviewCancel.
//
// Build it with UI::BuildTechPanel (DemonBuilders.h) from any screen, then call
// InitializeTechPanel(demon card, gate or null) whenever the shown demon changes. Main thread;
// the card and gate outlive the setting.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InjectionContext.h"

namespace Gameplay {
class TechCard;
struct DemonCard;
}  // namespace Gameplay
namespace Gameplay::Detail {
class DemonTechTree;
class GoH;
}  // namespace Gameplay::Detail
namespace InGameData {
class GameDataManager;
}
namespace Utility {
class TechPreviewInfo;
}

namespace UI {

class TechButton;
class TechConfirmation;

// The three tiers of buttons (index 0..2; Count is always 3).
struct TechButtonsTree {
    std::vector<TechButton*> tierOneButtons;
    std::vector<TechButton*> tierTwoButtons;
    std::vector<TechButton*> tierThreeButtons;
    static constexpr int Count = 3;
    std::vector<TechButton*>& operator[](int index) {
        return index == 0 ? tierOneButtons : index == 1 ? tierTwoButtons : tierThreeButtons;
    }
    const std::vector<TechButton*>& operator[](int index) const {
        return index == 0 ? tierOneButtons : index == 1 ? tierTwoButtons : tierThreeButtons;
    }
};

class UITechPanel final : public Engine::Component {
public:
    static constexpr const char* TooManyTiersLog = "Target TechTree has more tiers than allowed by UI";

    Utility::Event<const Utility::TechPreviewInfo&> OnTechPreview;
    Utility::Event<> OnPreviewCancel;

    TechButtonsTree tiers;
    TechConfirmation* techPopup = nullptr;
    bool canActivateTechs = false;

    void Inject(InGameData::GameDataManager* data);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void InitializeTechPanel(Gameplay::DemonCard* sourceDemon, Gameplay::Detail::GoH* targetGoH);
    void UpdateTreeInterface();
    void OnTechSubmitted(Gameplay::TechCard* tech);

    Gameplay::DemonCard* SourceDemon() const { return sourceDemon; }
    Gameplay::Detail::GoH* TargetGoH() const { return targetGoH; }

protected:
    void Update() override;

private:
    void RaisePreview(const Utility::TechPreviewInfo& info) { OnTechPreview.Raise(info); }
    void RaisePreviewCancel() { OnPreviewCancel.Raise(); }

    InGameData::GameDataManager* dataManager = nullptr;
    Gameplay::Detail::DemonTechTree* targetTechTree = nullptr;
    Gameplay::DemonCard* sourceDemon = nullptr;
    Gameplay::Detail::GoH* targetGoH = nullptr;
};

}  // namespace UI
