/*
 * Keeps one callback at a time and hands it a card or nullptr. Request, ChooseDemon and Close all
 * go through Answer, which empties the slot before it calls out.
 */
#include "ui/screens/SelectDemonScreen.h"

#include "ui/screens/UIScreenManager.h"

namespace UI {

void SelectDemonScreen::Request(DemonCallback callback, RequestParameters value) {
    Answer(nullptr);
    pending = std::move(callback);
    parameters = std::move(value);
    if (screenManager != nullptr) screenManager->SetScreen(this);
}

void SelectDemonScreen::ChooseDemon(Gameplay::DemonCard* card) {
    Answer(card);
    if (screenManager != nullptr) screenManager->PreviousScreen();
}

// Hiding keeps the request pending, unlike Close.
void SelectDemonScreen::Hide() { UIScreen::Hide(); }

// After ChooseDemon the slot is normally empty already, so this Answer does nothing.
void SelectDemonScreen::Close() {
    UIScreen::Close();
    Answer(nullptr);
}

void SelectDemonScreen::Answer(Gameplay::DemonCard* card) {
    if (!pending) return;
    // Cleared first: the callback may make a new request.
    DemonCallback callback = std::move(pending);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    pending = nullptr;
    callback(card);
}

}  // namespace UI
