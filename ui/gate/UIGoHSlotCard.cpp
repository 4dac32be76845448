/*
 * Binds to one slot of a gate and turns that slot's demon and the whole gate's stats into labels,
 * colours and a portrait. InitializeCard sets the binding, and everything else looks the slot and
 * demon up again through TargetSlot and TargetDemon, so an emptied slot simply reads as null.
 * Refresh writes the demon's labels and hands its active stats to SetStatsValues; a tech preview
 * goes to the same method with altered stats. The previewingTech flag decides which of the two
 * owns the numbers until the preview is cancelled or the card is bound again.
 */
#include "ui/gate/UIGoHSlotCard.h"

#include <cctype>
#include <string>

#include "accounts/localization/LocalizationText.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "gameplay/techs/TechPreviewInfo.h"
#include "ui/demons/UITechPanel.h"

namespace UI::Gate {

namespace {

// The cast to unsigned char matters because toupper is undefined for negative values, which a
// plain char can hold. It works byte by byte, not by character.
std::string SlotCardUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string SlotCardCapitalized(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

const char* RarityKey(Gameplay::Rarity rarity) {
    switch (rarity) {
        case Gameplay::Rarity::Rare:
            return "Rare";
        case Gameplay::Rarity::Epic:
            return "Epic";
        case Gameplay::Rarity::Legendary:
            return "Legendary";
        default:
            return "Common";
    }
}

const char* ClanKey(Gameplay::DemonClans clan) {
    switch (clan) {
        case Gameplay::DemonClans::corruptor:
            return "corruptor";
        case Gameplay::DemonClans::wanderer:
            return "wanderer";
        default:
            return "destroyer";
    }
}

// Equal values stay neutral, so with a base of 10, a shown 10 is normal, 12 takes the buff colour
// and 8 the debuff colour.
Engine::UI::Color SlotCardCompare(int shown, int base) {
    if (shown == base) return NormalColor;
    return shown > base ? BuffColor : DebuffColor;
}

}  // namespace

void UIGoHSlotCard::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &UIGoHSlotCard::Inject);
}

void UIGoHSlotCard::Inject(InGameData::GameDataManager* data) {
    dataManager = data;
}

void UIGoHSlotCard::Awake() {
    Gameplay::GameTurnManager::OnTurnEndPhase.Add(this, &UIGoHSlotCard::HandleTurnEnd);
}

// Both subscriptions hold a pointer to this card, so they must be gone before it is; a turn end or
// an unsummoning would otherwise call into a destroyed object.
void UIGoHSlotCard::OnDestroy() {
    Gameplay::GameTurnManager::OnTurnEndPhase.Remove(this, &UIGoHSlotCard::HandleTurnEnd);
    Unsubscribe();
}

// Works from the remembered subscribedSlot, not from the current gate and index, so it still finds
// the right slot when the binding changes. Calling it twice is harmless.
void UIGoHSlotCard::Unsubscribe() {
    if (subscribedSlot != nullptr)
        subscribedSlot->OnDemonUnsummoned.Remove(this, &UIGoHSlotCard::HandleDemonUnsummoned);
    subscribedSlot = nullptr;
}

// Null covers no gate, the unset index of -1 and an index past the gate's slots, so callers need
// only one check.
Gameplay::Detail::GoHSlot* UIGoHSlotCard::TargetSlot() const {
    if (targetGoH == nullptr || slotIndex < 0) return nullptr;
    const auto& slots = targetGoH->SlotList();
    return static_cast<size_t>(slotIndex) < slots.size() ? slots[static_cast<size_t>(slotIndex)] : nullptr;
}

Gameplay::Detail::Demon* UIGoHSlotCard::TargetDemon() const {
    const auto* slot = TargetSlot();
    return slot != nullptr ? slot->CurrentDemon() : nullptr;
}

void UIGoHSlotCard::InitializeCard(Gameplay::Detail::GoH* gate, int index) {
    // Must come before the gate and index change: one handler at most stays attached, and a demon
    // leaving the earlier slot can no longer hide the card.
    Unsubscribe();
    targetGoH = gate;
    slotIndex = index;
    if (auto* slot = TargetSlot()) {
        slot->OnDemonUnsummoned.Add(this, &UIGoHSlotCard::HandleDemonUnsummoned);
        subscribedSlot = slot;
    }
    if (techPanel != nullptr) {
        const auto* demon = TargetDemon();
        // The tech panel is given a null card when the slot is empty or the data has not finished
        // loading.
        Gameplay::DemonCard* card = demon != nullptr && dataManager != nullptr && dataManager->FinishedLoading()
                                        ? dataManager->DemonCardsData().GetCard(demon->DemonId())
                                        : nullptr;
        techPanel->InitializeTechPanel(card, gate);
    }
    previewingTech = false;
    // Forgets the numbers last written, so the first values of the new binding are not taken for
    // unchanged ones.
    shownDestruction.Reset();
    shownCorruption.Reset();
    Refresh();
}

void UIGoHSlotCard::Show() {
    Object().SetActive(true);
}
// Closes the tech area as well; Show does not reopen it, so the card comes back with the tree
// closed.
void UIGoHSlotCard::Hide() {
    Object().SetActive(false);
    if (techArea != nullptr) techArea->SetActive(false);
}
bool UIGoHSlotCard::IsShown() const {
    return Object().ActiveSelf();
}

void UIGoHSlotCard::HandleDemonUnsummoned(Gameplay::Detail::GoHSlot& slot, Gameplay::Detail::Demon&) {
    if (&slot != subscribedSlot) return;
    // Drops the subscription along with the demon. A demon summoned into this slot later is
    // followed only after InitializeCard runs again.
    Unsubscribe();
    Hide();
}

// Sums the active stats of occupied slots only; without a gate, or with every slot empty, the
// result is 0.
int UIGoHSlotCard::GetSquadDestruction() const {
    int sum = 0;
    if (targetGoH != nullptr)
        for (const auto* slot : targetGoH->SlotList())
            if (slot->CurrentDemon() != nullptr) sum += slot->DemonActiveStats().DestructionA();
    return sum;
}

int UIGoHSlotCard::GetSquadCorruption() const {
    int sum = 0;
    if (targetGoH != nullptr)
        for (const auto* slot : targetGoH->SlotList())
            if (slot->CurrentDemon() != nullptr) sum += slot->DemonActiveStats().CorruptionA();
    return sum;
}

void UIGoHSlotCard::Refresh() {
    // Outside the running state the labels keep their last content, on a fill as well as at a turn
    // end.
    if (Gameplay::GameTurnManager::GameClockState != Gameplay::GameClockStates::running) return;
    const auto* slot = TargetSlot();
    const auto* demon = slot != nullptr ? slot->CurrentDemon() : nullptr;
    if (demon == nullptr) return;
    if (nameText != nullptr) {
        const std::string args[] = {SlotCardUpper(nameText->GetStringFromKey(demon->DemonName()))};
        nameText->SetKeyAndUpdate(TitleKey, args);
    }
    if (levelText != nullptr) {
        const std::string args[] = {std::to_string(demon->Level())};
        levelText->SetKeyAndUpdate(LevelKey, args);
    }
    // The rarity label is plain text, so nameText is borrowed for its key lookup; without it the
    // label is left alone.
    if (rarityText != nullptr && nameText != nullptr)
        rarityText->SetText(nameText->GetStringFromKey(RarityKey(demon->Rarity())) + " " +
                            SlotCardCapitalized(nameText->GetStringFromKey(ClanKey(demon->DemonClan()))));
    if (demonImage != nullptr && dataManager != nullptr && dataManager->FinishedLoading()) {
        const auto* card = dataManager->DemonCardsData().GetCard(demon->DemonId());
        demonImage->SetSprite(DemonPicture(card, demon->DemonId()));
    }
    // A turn end during a preview still renews name, level and portrait, but must not overwrite
    // the previewed numbers.
    if (!previewingTech) SetStatsValues(slot->DemonActiveStats());
}

void UIGoHSlotCard::SetStatsValues(const Gameplay::DemonStats& stats) {
    const auto* slot = TargetSlot();
    const auto* demon = TargetDemon();
    if (slot == nullptr || demon == nullptr) return;
    int corruption = GetSquadCorruption();
    int destruction = GetSquadDestruction();
    const auto& active = slot->DemonActiveStats();
    // The squad sums already contain this demon's active stats, so only the difference is added.
    // With a squad sum of 30, an active value of 10 and a previewed 14, the label shows 30 + 14 -
    // 10 = 34.
    if (previewingTech) {
        corruption += stats.CorruptionA() - active.CorruptionA();
        destruction += stats.DestructionA() - active.DestructionA();
    }
    ShowPlainNumber(corruptionSquadText, shownCorruption, corruption);
    ShowPlainNumber(destructionSquadText, shownDestruction, destruction);
    // Only a stat the tech changes gets the preview colour; the other keeps the colour it had. The
    // early return stops the base comparison from recolouring them.
    if (previewingTech) {
        if (corruptionSquadText != nullptr && stats.CorruptionA() != active.CorruptionA())
            corruptionSquadText->SetColor(ModColor);
        if (destructionSquadText != nullptr && stats.DestructionA() != active.DestructionA())
            destructionSquadText->SetColor(ModColor);
        return;
    }
    // The label shows the squad's sum, yet its colour compares this demon's own stat with its own
    // base.
    if (corruptionSquadText != nullptr)
        corruptionSquadText->SetColor(SlotCardCompare(stats.CorruptionA(), demon->BaseCorruptionA()));
    if (destructionSquadText != nullptr)
        destructionSquadText->SetColor(SlotCardCompare(stats.DestructionA(), demon->BaseDestructionA()));
}

void UIGoHSlotCard::PreviewStats(const Utility::TechPreviewInfo& info) {
    const auto* slot = TargetSlot();
    if (slot == nullptr || slot->CurrentDemon() == nullptr) return;
    // Set before SetStatsValues, which reads the flag to choose between adding the difference and
    // showing plain sums.
    previewingTech = true;
    SetStatsValues(slot->PreviewStatsWithTech(info.selfTechEffects));
}

void UIGoHSlotCard::CancelPreview() {
    // Cleared first, so the call below restores the plain sums and the base comparison colours.
    previewingTech = false;
    if (const auto* slot = TargetSlot(); slot != nullptr && slot->CurrentDemon() != nullptr)
        SetStatsValues(slot->DemonActiveStats());
}

}  // namespace UI::Gate
