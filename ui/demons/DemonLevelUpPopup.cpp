/*
 * Runs a two-step display steered by stepIndex. SetLevelUpSequence fills the panel with the
 * previous level and sets step 1; Update adds up frame time until NextStep shows the current level
 * and sets step 2, the step in which OnTapped hides the popup. The close button goes straight to
 * Hide and works in either step.
 */
#include "ui/demons/DemonLevelUpPopup.h"

#include "accounts/localization/LocalizationText.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "gameplay/demons/DemonCard.h"
#include "gameplay/demons/MetaDemon.h"
#include "ui/demons/DemonLook.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

DemonLevelUpPopup* DemonLevelUpPopup::Find(const Engine::Component& from) {
    return from.App().Scenes().FindObjectOfType<DemonLevelUpPopup>(true);
}

void DemonLevelUpPopup::Start() {
    if (closeButton != nullptr) closeButton->OnSubmitted.Add(this, &DemonLevelUpPopup::Hide);
    if (tapCatcher != nullptr) tapCatcher->OnSubmitted.Add(this, &DemonLevelUpPopup::OnTapped);
}

// A null card clears the target and leaves the popup's visibility as it was. A call during a
// running sequence starts over at step 1 with the new card.
void DemonLevelUpPopup::SetLevelUpSequence(Gameplay::DemonCard* card) {
    targetDemon = card;
    if (card == nullptr) return;
    // The card must already carry its new level here: a demon just raised to 5 shows 4 first, then
    // 5 after the timer.
    ShowLevel(card->Level() - 1);
    Object().SetActive(true);
    const Engine::UI::Color colour = DemonLook::RarityColor(card->DemonRarity());
    if (nameLocalization != nullptr) nameLocalization->SetKeyAndUpdate(card->DemonName());
    if (nameText != nullptr) nameText->SetColor(colour);
    // Both words are translated through the name's localization component; without one the raw
    // keys appear, such as "Epic corruptor".
    if (rarityText != nullptr) {
        const auto* name = nameLocalization;
        const std::string rarity = name != nullptr ? name->GetStringFromKey(DemonLook::RarityKey(card->DemonRarity()))
                                                   : DemonLook::RarityKey(card->DemonRarity());
        const std::string clan = name != nullptr ? name->GetStringFromKey(DemonLook::ClanKey(card->DemonClan()))
                                                 : DemonLook::ClanKey(card->DemonClan());
        rarityText->SetText(rarity + " " + clan);
        rarityText->SetColor(colour);
    }
    if (portrait != nullptr) portrait->SetSprite(DemonLook::PortraitSprite(card->DemonId()));
    if (levelUpAnimator != nullptr) levelUpAnimator->Play("Idle");
    stepIndex = 1;
    elapsed = 0;
}

// Serves both steps, hence the level parameter. Stats without metadata, or without a value for
// that level, print as 0.
void DemonLevelUpPopup::ShowLevel(int level) {
    if (targetDemon == nullptr) return;
    const auto* meta = targetDemon->MetaData();
    if (demonLevel != nullptr) demonLevel->SetText(std::to_string(level));
    if (diseaseText != nullptr) diseaseText->SetText(std::to_string(meta != nullptr ? meta->GetCorruptionA(level).ValueOr(0) : 0));
    if (destructionText != nullptr)
        destructionText->SetText(std::to_string(meta != nullptr ? meta->GetDestructionA(level).ValueOr(0) : 0));
}

void DemonLevelUpPopup::Update() {
    if (stepIndex != 1 || targetDemon == nullptr) return;
    elapsed += Engine::Time::DeltaTime();
    if (elapsed >= firstStepTimer) NextStep();
}

// Uses targetDemon unchecked, relying on the test in Update. Moving to step 2 also stops Update
// from firing this again.
void DemonLevelUpPopup::NextStep() {
    ShowLevel(targetDemon->Level());
    if (levelUpAnimator != nullptr) levelUpAnimator->SetTrigger(nextTrigger);
    if (sparks != nullptr) sparks->Emit(48);
    stepIndex = 2;
}

void DemonLevelUpPopup::OnTapped() {
    if (stepIndex == 2) Hide();
}

void DemonLevelUpPopup::Hide() { Object().SetActive(false); }

}  // namespace UI
