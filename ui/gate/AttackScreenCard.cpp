/*
 * Fills one gate's overview card in a single pass. InitializeAttackScreenCard stores the gate,
 * hands it to both buttons, then sets texts, bar and visibility from the gate's data, with
 * UpdateDemonTokens drawing the token row and supplying the demon count. Parts tested for null may
 * be left unset. The gate's closed state decides which time line and which button show, so one
 * card serves both states.
 */
#include "ui/gate/AttackScreenCard.h"

#include <string>

#include "accounts/localization/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/demons/DemonCardData.h"
#include "gameplay/gates/GoH.h"
#include "ui/gate/AttackScreenButton.h"
#include "ui/gate/GateLook.h"

namespace UI::Gate {

using Gameplay::GameTurnManager;
using Gameplay::Detail::GoHState;

int AttackScreenCard::UpdateDemonTokens(const Gameplay::Detail::GoH& goh, InGameData::DemonCardData* cards) {
    int count = 0;
    const auto& slots = goh.SlotList();
    for (size_t i = 0; i < demonTokens.size(); ++i) {
        Engine::UI::Image* token = demonTokens[i];
        if (token == nullptr) continue;
        // A gate with fewer slots than tokens leaves the remaining tokens without a demon: with
        // two slots, the third token is switched off.
        const auto* demon = i < slots.size() ? slots[i]->CurrentDemon() : nullptr;
        Engine::GameObject* shown = tokenObjects[i] != nullptr ? tokenObjects[i] : &token->Object();
        shown->SetActive(demon != nullptr);
        if (demon == nullptr) continue;
        ++count;
        const auto* card = cards != nullptr ? cards->GetCard(demon->DemonId()) : nullptr;
        token->SetSprite(DemonPicture(card, demon->DemonId()));
    }
    return count;
}

void AttackScreenCard::InitializeAttackScreenCard(Gameplay::Detail::GoH* goh, InGameData::DemonCardData* cards) {
    targetGoH = goh;
    if (goh == nullptr) return;
    if (enterButton != nullptr) enterButton->SetTargetGoh(goh);
    if (claimButton != nullptr) claimButton->SetTargetGoh(goh);
    const auto& meta = goh->MetaData();
    if (rarityImg != nullptr) rarityImg->SetSprite(RingSprite(meta.Rarity()));

    const Utility::DateTime now = GameTurnManager::CurrentDate();
    // Counts to the closing time until that has passed, then to the destruction time. The one
    // result fills both time lines below, of which only one is visible.
    const std::string time[] = {
        GameTurnManager::TimeUntilDateMsg(goh->TimeClose() <= now ? goh->TimeDestroy() : goh->TimeClose(), 2)};
    // Has to run before the summon texts, which choose between the count and the prompt by this
    // number.
    numberOfDemons = UpdateDemonTokens(*goh, cards);
    if (summonedDemonsLoc != nullptr) summonedDemonsLoc->Object().SetActive(numberOfDemons > 0);
    if (summonDemonsText != nullptr) summonDemonsText->SetActive(numberOfDemons == 0);
    if (numberOfDemons > 0 && summonedDemonsLoc != nullptr) {
        const std::string count[] = {std::to_string(numberOfDemons) + "/3"};
        summonedDemonsLoc->SetKeyAndUpdate(SummonedKey, count);
    }
    if (titleLoc != nullptr) {
        titleLoc->SetKeyAndUpdate(meta.Name());
        if (auto* text = titleLoc->GetComponent<Engine::UI::Text>()) text->SetColor(RarityColor(meta.Rarity()));
    }
    const bool closed = goh->State() == GoHState::closed;
    if (timeRemainingLoc != nullptr) {
        timeRemainingLoc->Object().SetActive(!closed);
        timeRemainingLoc->SetKeyAndUpdate(TimeRemainingKey, time);
    }
    if (claimRemainingLoc != nullptr) {
        claimRemainingLoc->Object().SetActive(closed);
        claimRemainingLoc->SetKeyAndUpdate(ClaimRemainingKey, time);
    }
    if (levelLoc != nullptr) {
        const std::string level[] = {std::to_string(goh->PlayerLevel() <= 0 ? 0 : goh->PlayerLevel())};
        levelLoc->SetKeyAndUpdate(LevelKey, level);
    }
    const int current = goh->CurrentPopulation();
    const int initial = goh->InitialPopulation();
    // The cast comes before the division, since whole numbers would give 0 for any partly beaten
    // gate: 30 left of 120 fills 0.25. An initial population of 0 gives an empty bar instead of a
    // division by zero.
    if (progressFill != nullptr)
        progressFill->SetFillAmount(initial > 0 ? static_cast<float>(current) / static_cast<float>(initial) : 0.0f);
    ShownNumber shown;
    ShowFraction(populationNumberText, shown, current, initial);
    if (closedPanel != nullptr) closedPanel->SetActive(closed);
    if (enterButton != nullptr) enterButton->Object().SetActive(!closed);
    if (claimButton != nullptr) claimButton->Object().SetActive(closed);
}

}  // namespace UI::Gate
