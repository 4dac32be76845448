/*
 * Fills the detailed card of one demon and keeps it current. InitializeCard sets the pictures,
 * hands the card to the progress bar, the buttons and the tech panel, and stores the list that the
 * arrows walk through. Update then polls Refresh, which compares the demon and level with
 * shownDemon and shownLevel, so a level gained while the card is open appears without any event.
 */
#include "ui/demons/UIDemonCard.h"

#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/Numbers.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "gameplay/demons/DemonCard.h"
#include "ui/demons/DemonLevelUpPopup.h"
#include "ui/demons/DemonLook.h"
#include "ui/demons/DemonProgressBar.h"
#include "ui/demons/LevelUpDemonButton.h"
#include "ui/demons/SubmitDemonButton.h"
#include "ui/demons/UITechPanel.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

void UIDemonCard::InjectDependencies(Engine::InjectionContext& context) { context.Call(this, &UIDemonCard::Inject); }

void UIDemonCard::Inject(InGameData::GameDataManager* data, Localization::LocalizationManager* texts) {
    dataManager = data;
    localization = texts;
}

void UIDemonCard::Start() {
    if (nextButton != nullptr) nextButton->OnSubmitted.Add(this, &UIDemonCard::NextDemon);
    if (previousButton != nullptr) previousButton->OnSubmitted.Add(this, &UIDemonCard::PreviousDemon);
    if (closeButton != nullptr) closeButton->OnSubmitted.Add(this, &UIDemonCard::Hide);
    if (submitButton != nullptr) submitButton->OnDemonSubmited.Add(this, &UIDemonCard::RaiseDemonSubmitted);
}

void UIDemonCard::OnEnable() {
    // The side fires stop while this card is open; OnDisable starts them again, however the card
    // gets closed.
    if (leftFireParticles != nullptr) leftFireParticles->Stop();
    if (rightFireParticles != nullptr) rightFireParticles->Stop();
}

void UIDemonCard::OnDisable() {
    if (leftFireParticles != nullptr) leftFireParticles->Play();
    if (rightFireParticles != nullptr) rightFireParticles->Play();
}

void UIDemonCard::Hide() { Object().SetActive(false); }

void UIDemonCard::InitializeCard(Gameplay::DemonCard* card, bool submitButtonEnabled,
                                 const std::vector<Gameplay::DemonCard*>& cards) {
    targetDemon = card;
    // The child widgets and the submit button receive the card even when it is null. The method
    // then returns early, leaving the previous pictures, texts and tech panel in place.
    if (demonProgressBar != nullptr) demonProgressBar->Initialize(card);
    if (levelUpButton != nullptr) levelUpButton->SetUpButton(card);
    availableCards = cards;
    // An empty list is filled with the addresses of the data manager's own cards, so these
    // pointers hold only while that collection keeps its elements in place.
    if (availableCards.empty() && dataManager != nullptr)
        for (auto& each : dataManager->DemonCardsData().DemonCards()) availableCards.push_back(&each);
    if (submitButton != nullptr) {
        submitButton->SetUpButton(card);
        submitButton->Object().SetActive(submitButtonEnabled);
    }
    if (card == nullptr) return;
    if (demonImage != nullptr) demonImage->SetSprite(DemonLook::FigureSprite(card->DemonId()));
    if (demonPortrait != nullptr) demonPortrait->SetSprite(DemonLook::PortraitSprite(card->DemonId()));
    if (clanEmblem != nullptr) clanEmblem->SetSprite(DemonLook::ClanEmblem(card->DemonClan()));
    const Engine::UI::Color colour = DemonLook::RarityColor(card->DemonRarity());
    if (rarityFrame != nullptr) {
        rarityFrame->SetSprite(DemonLook::RarityFrame(card->DemonRarity()));
    }
    // Forgetting the shown demon makes Refresh rewrite every text, even if the same demon is
    // opened again at the same level.
    shownDemon = nullptr;
    Refresh();
    // The gate is looked up only when both the data manager and the card's demon exist; otherwise
    // the panel gets a null gate.
    if (techPanel != nullptr)
        techPanel->InitializeTechPanel(
            card, dataManager != nullptr && card->TargetDemon != nullptr ? dataManager->GetGoHAssignedToDemon(*card->TargetDemon)
                                                                         : nullptr);
    if (rarityTextMesh != nullptr) rarityTextMesh->SetColor(colour);
    if (nameTextMesh != nullptr) nameTextMesh->SetColor(colour);
}

void UIDemonCard::NextDemon() { Move(1); }
void UIDemonCard::PreviousDemon() { Move(-1); }

void UIDemonCard::Move(int step) {
    if (availableCards.empty()) return;
    const int count = static_cast<int>(availableCards.size());
    int index = 0;
    // A shown card that is not in the list counts as index 0, so a step forward lands on the
    // second card.
    for (int i = 0; i < count; ++i)
        if (availableCards[static_cast<size_t>(i)] == targetDemon) index = i;
    // Adding count keeps the remainder from going negative: with 5 cards, stepping back from 0
    // gives (-1 + 5) % 5 = 4, and stepping forward from 4 gives 0.
    index = ((index + step) % count + count) % count;
    // The submit button's present visibility is passed on, so browsing keeps the mode the card was
    // opened in.
    const bool submit = submitButton != nullptr && submitButton->Object().ActiveSelf();
    // InitializeCard takes the list by reference and assigns it to availableCards, so it is given
    // a separate copy.
    const std::vector<Gameplay::DemonCard*> cards = availableCards;
    InitializeCard(cards[static_cast<size_t>(index)], submit, cards);
}

std::string UIDemonCard::Localized(std::string_view key) const {
    return localization != nullptr ? localization->GetTextFromKey(key) : std::string(key);
}

void UIDemonCard::Update() {
    Refresh();
    // Called apart from Refresh, which returns early while demon and level are unchanged; the
    // button is still updated every frame.
    if (levelUpButton != nullptr) levelUpButton->Refresh();
}

void UIDemonCard::Refresh() {
    if (targetDemon == nullptr) return;
    const int level = targetDemon->Level();
    if (shownDemon == targetDemon && shownLevel == level) return;
    shownDemon = targetDemon;
    shownLevel = level;
    if (corruptionATextMesh != nullptr) corruptionATextMesh->SetText(std::to_string(targetDemon->CorruptionA()));
    if (destructionATextMesh != nullptr) destructionATextMesh->SetText(std::to_string(targetDemon->DestructionA()));
    if (levelTextMesh != nullptr) levelTextMesh->SetText(std::to_string(level));
    if (lifetimeText != nullptr) {
        std::string text = Localized(LifetimeKey);
        const std::string time = Localization::Numbers::DisplayTimeShort(targetDemon->LifeTime());
        // The time replaces the first {0}, three characters long: "Lasts {0}" with "30s" becomes
        // "Lasts 30s". A text without the placeholder, such as a bare key, gets the time appended
        // after a space.
        if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, time);
        else text += " " + time;
        lifetimeText->SetText(text);
    }
    if (nameTextMesh != nullptr) nameTextMesh->SetText(Localized(targetDemon->DemonName()));
    if (descriptionTextMesh != nullptr) descriptionTextMesh->SetText(Localized(targetDemon->Description()));
    const std::string clan = Localized(DemonLook::ClanKey(targetDemon->DemonClan()));
    if (clanTextMesh != nullptr) clanTextMesh->SetText(clan);
    if (rarityTextMesh != nullptr)
        rarityTextMesh->SetText(Localized(DemonLook::RarityKey(targetDemon->DemonRarity())) + " " + clan);
}

}  // namespace UI
