/*
 * Maps a demon's tech tree onto a fixed grid of buttons, one row per tier. Inject subscribes to
 * the buttons, InitializeTechPanel assigns a tech to each button that has one and hides the rest,
 * and UpdateTreeInterface recomputes the states every frame from the gate's slots, so a change
 * there needs no notification.
 */
#include "ui/demons/UITechPanel.h"

#include "data/pipeline/GameDataManager.h"
#include "engine/core/EngineLog.h"
#include "gameplay/demons/DemonCard.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/techs/DemonTechTree.h"
#include "gameplay/techs/TechCard.h"
#include "ui/demons/TechButton.h"
#include "ui/demons/TechConfirmation.h"

namespace UI {

void UITechPanel::InjectDependencies(Engine::InjectionContext& context) { context.Call(this, &UITechPanel::Inject); }

void UITechPanel::Inject(InGameData::GameDataManager* data) {
    dataManager = data;
    // The rows have to be filled before injection: a button added later gets no handlers here.
    for (int t = 0; t < TechButtonsTree::Count; ++t)
        for (TechButton* button : tiers[t]) {
            button->OnTechSubmitted.Add(this, &UITechPanel::OnTechSubmitted);
            button->OnTechPreview.Add(this, &UITechPanel::RaisePreview);
            button->OnPreviewCancel.Add(this, &UITechPanel::RaisePreviewCancel);
        }
    if (techPopup != nullptr) techPopup->Object().SetActive(false);
}

void UITechPanel::InitializeTechPanel(Gameplay::DemonCard* demon, Gameplay::Detail::GoH* gate) {
    sourceDemon = demon;
    targetGoH = gate;
    targetTechTree = demon != nullptr ? demon->TechTree() : nullptr;
    // Surplus tiers are only logged; the loops below stop at Count, so those tiers get no buttons.
    if (targetTechTree != nullptr && targetTechTree->TierCount() > TechButtonsTree::Count)
        Engine::EngineLog::Error(TooManyTiersLog);
    for (int t = 0; t < TechButtonsTree::Count; ++t) {
        const int techs = targetTechTree != nullptr && t < targetTechTree->TierCount()
                              ? static_cast<int>(targetTechTree->Tier(t).size())
                              : 0;
        for (size_t b = 0; b < tiers[t].size(); ++b) {
            TechButton* button = tiers[t][b];
            // With 2 techs and 3 buttons, buttons 0 and 1 are set up and button 2 is hidden. A
            // null tree gives 0 techs and hides them all.
            const bool shown = static_cast<int>(b) < techs;
            button->Object().SetActive(shown);
            if (shown)
                button->InitializeTechButton(demon, gate, targetTechTree->Tier(t)[b], techPopup, canActivateTechs);
        }
    }
    UpdateTreeInterface();
}

void UITechPanel::Update() { UpdateTreeInterface(); }

void UITechPanel::UpdateTreeInterface() {
    // A panel that cannot activate techs never calls SetState, so its buttons keep the state they
    // already have.
    if (!canActivateTechs || targetTechTree == nullptr) return;
    const Gameplay::Detail::GoHSlot* slot = nullptr;
    if (targetGoH != nullptr && sourceDemon != nullptr)
        for (const auto* candidate : targetGoH->SlotList())
            if (candidate != nullptr && candidate->CurrentDemon() == sourceDemon->TargetDemon) slot = candidate;
    // Techs open up only while the demon stands in a slot that is not Ready(). With no gate, no
    // matching slot or a ready slot, every tech is unavailable.
    const bool fighting = slot != nullptr && !slot->Ready();
    for (int t = 0; t < TechButtonsTree::Count && t < targetTechTree->TierCount(); ++t) {
        const auto& techs = targetTechTree->Tier(t);
        // Both bounds are needed, since a row may hold more buttons than techs or fewer.
        for (size_t b = 0; b < tiers[t].size() && b < techs.size(); ++b)
            tiers[t][b]->SetState(fighting ? targetTechTree->GetTechSlotState(*techs[b])
                                           : Gameplay::Detail::TechSlotState::unavailable);
    }
}

void UITechPanel::OnTechSubmitted(Gameplay::TechCard*) {
    // The player actions applied the tech and asked for the save; the states follow next frame.
    if (targetGoH == nullptr) return;
    UpdateTreeInterface();
}

}  // namespace UI
