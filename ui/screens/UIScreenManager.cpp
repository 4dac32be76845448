/*
 * Turns each navigation request into a coroutine that waits a frame and then changes the stack in
 * Apply. Start puts every screen into a known hidden state before the home screen becomes the
 * first entry. Covered screens are hidden but keep their place, while screens leaving the stack
 * are closed. The pending counter rises with each request and falls when its coroutine resumes.
 */
#include "ui/screens/UIScreenManager.h"

#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "ui/screens/DemonRequestScreen.h"
#include "ui/screens/UIGoHCard.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UIStoreScreen.h"

namespace UI {

void UIScreenManager::Awake() {
    transition = GetComponent<Engine::UI::Animator>();
    if (selectDemonsScreen != nullptr) selectDemonsScreen->SetScreenManager(this);
}

void UIScreenManager::Start() {
    screens.clear();
    App().Scenes().FindObjectsOfType<UIScreen>(screens, true);
    for (UIScreen* screen : screens) {
        // Hide alone would leave active screens fading out, so the fade is ended at once. Each
        // screen also raises OnScreenClosed here, even if it was never shown.
        screen->Hide();
        screen->FinishTransition();
    }
    screenStack.clear();
    if (homeScreen != nullptr) {
        homeScreen->Show();
        homeScreen->FinishTransition();
        Push(homeScreen);
    }
}

void UIScreenManager::Push(UIScreen* screen) { screenStack.push_back(screen); }

void UIScreenManager::SetScreen(UIScreen* target) {
    ++pendingChanges;
    StartRoutine(Deferred(Change::Screen, target, StoreTabs::Gold));
}

void UIScreenManager::SetStoreScreen(UIScreen* target, StoreTabs tabOption) {
    // A null target fails this cast too and is logged. Checking here is what makes the static_cast
    // in Apply valid.
    if (dynamic_cast<UIStoreScreen*>(target) == nullptr) {
        Engine::EngineLog::Write(Engine::LogLevel::Error, NotAStoreScreenError);
        return;
    }
    ++pendingChanges;
    StartRoutine(Deferred(Change::Store, target, tabOption));
}

void UIScreenManager::SetStoreScreen() { SetScreen(storeScreen); }

void UIScreenManager::SetGoHScreen(Gameplay::Detail::GoH* targetGoH) {
    // The gate is stored at once, so of two requests in one frame the later gate is the one shown
    // for both.
    if (goHScreen != nullptr) goHScreen->SetGoHCard(targetGoH);
    SetScreen(goHScreen);
}

void UIScreenManager::PreviousScreen() {
    ++pendingChanges;
    StartRoutine(Deferred(Change::Previous, nullptr, StoreTabs::Gold));
}

void UIScreenManager::SetHome() {
    ++pendingChanges;
    StartRoutine(Deferred(Change::Home, nullptr, StoreTabs::Gold));
}

Engine::Routine UIScreenManager::Deferred(Change change, Engine::Ref<UIScreen> target, StoreTabs tab) {
    co_await Engine::WaitSeconds{0};
    // Lowered before the early return, so a request whose target died does not stay counted as
    // pending.
    --pendingChanges;
    // A target that died meanwhile (its scene went) is not shown.
    if ((change == Change::Screen || change == Change::Store) && target.Get() == nullptr) co_return;
    Apply(change, target.Get(), tab);
}

void UIScreenManager::Apply(Change change, UIScreen* target, StoreTabs tab) {
    switch (change) {
        case Change::Screen:
            // Hide must come before Show: when the target is already on top, the reverse order
            // would leave it hidden.
            if (!screenStack.empty()) screenStack.back()->Hide();
            target->Show();
            Push(target);
            break;
        case Change::Store: {
            auto* store = static_cast<UIStoreScreen*>(target);
            store->SetTargetTab(tab);
            if (!screenStack.empty()) screenStack.back()->Hide();
            store->Show();
            Push(store);
            break;
        }
        case Change::Previous:
            if (!screenStack.empty()) {
                UIScreen* top = screenStack.back();
                screenStack.pop_back();
                top->Close();
            }
            // Going back from [H] closes H, finds the stack empty, then shows and pushes H again,
            // so the stack ends as [H].
            if (!screenStack.empty()) {
                screenStack.back()->Show();
            } else if (homeScreen != nullptr) {
                homeScreen->Show();
                Push(homeScreen);
            }
            break;
        case Change::Home:
            while (!screenStack.empty()) {
                UIScreen* top = screenStack.back();
                // Popped before Close, so code run by Close no longer finds this screen on the
                // stack.
                screenStack.pop_back();
                top->Close();
            }
            if (homeScreen != nullptr) {
                homeScreen->Show();
                Push(homeScreen);
            }
            break;
    }
}

bool UIScreenManager::IsHomeScreenActive() const {
    // An active object is not enough: it stays active while fading out and after Reveal, when
    // IsShown is false.
    return homeScreen != nullptr && homeScreen->IsActiveAndEnabled() && homeScreen->IsShown();
}

void UIScreenManager::RequestDemon(std::function<void(Gameplay::DemonCard*)> callback, RequestParameters parameters) {
    // Without a selection screen the request is dropped and the callback is not called.
    if (selectDemonsScreen == nullptr) return;
    selectDemonsScreen->SetScreenManager(this);
    selectDemonsScreen->Request(std::move(callback), std::move(parameters));
}

void UIScreenManager::DisplayTransition() {
    // Only the look changes; the stack stays as it is until a screen change is requested.
    if (homeScreen != nullptr) homeScreen->Reveal();
    if (transition != nullptr) transition->SetTrigger(TransitionTrigger);
}

bool UIScreenManager::TransitionCompleted() const {
    // Without an Animator this stays false, so a caller waiting on it needs another way out.
    return transition != nullptr && transition->CurrentStateName() == TransitionOverState;
}

}  // namespace UI
