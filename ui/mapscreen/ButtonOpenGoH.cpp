/*
 * Runs one gate's button on the map from entrance to exit. InitializeGoHButton binds the gate;
 * Entrance plays the start animation and then tells the gate the button is idle, while
 * LifetimeCheck separately waits for the gate to finish and then hides the button for good.
 * Meanwhile Update carries the gate's state into the countdown, the demon tokens and the button's
 * position, and each of these is compared with what was last shown to skip needless work. A press
 * opens the gate's screen or shows a message, depending on the gate's state.
 */
#include "ui/mapscreen/ButtonOpenGoH.h"

#include <algorithm>
#include <filesystem>

#include "accounts/localization/LocalizationText.h"
#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"
#include "ui/mapscreen/MapCountdown.h"
#include "ui/screens/UIScreenManager.h"

namespace UI {

using Gameplay::Detail::GoH;
using Gameplay::Detail::GoHState;

namespace {

// Uses the overloads that report through an error code, so a path that cannot be read counts as a
// missing file instead of throwing. Either extension will do.
bool ButtonSpriteFileExists(const std::string& name) {
    std::error_code error;
    const std::filesystem::path& art = ButtonOpenGoH::ArtFolder;
    return std::filesystem::exists(art / (name + ".svg"), error) || std::filesystem::exists(art / (name + ".png"), error);
}

}  // namespace

std::function<bool(const std::string&)> ButtonOpenGoH::SpriteExists = ButtonSpriteFileExists;

// An empty card sprite gives way to a name built from the id, demon_portrait_7 for demon 7. If no
// file has the chosen name, or SpriteExists is unset, the silhouette is used.
std::string ButtonOpenGoH::PortraitSprite(const std::string& cardSprite, int demonId) {
    std::string name = cardSprite.empty() ? "demon_portrait_" + std::to_string(demonId) : cardSprite;
    return SpriteExists && SpriteExists(name) ? name : std::string(SilhouetteSprite);
}

void ButtonOpenGoH::Inject(UIScreenManager* screens, InGameData::GameDataManager* data,
                           InGameData::IUIMessageManager* messages) {
    // A null here keeps the manager already held, and Screens() can still find one. The other two
    // are replaced even by null, so their users test them first.
    if (screens != nullptr) screenManager = screens;
    dataManager = data;
    messageManager = messages;
}

void ButtonOpenGoH::InjectDependencies(Engine::InjectionContext& context) {
    UIButtonBase::InjectDependencies(context);
    context.Call(this, &ButtonOpenGoH::Inject);
}

int ButtonOpenGoH::GoHId() const {
    return targetGoH != nullptr ? targetGoH->Id() : -1;
}

// The gate must outlive the button: the raw pointer is read on every update and once more in
// OnDestroy, to unsubscribe.
void ButtonOpenGoH::InitializeGoHButton(GoH& target) {
    targetGoH = &target;
    int rarity = target.MetaData().Rarity();
    // The rarity indexes both lists of frame sprites, so a value outside 0 to 3 is taken as 0.
    if (rarity < 0 || rarity > 3) rarity = 0;
    if (timeFrame != nullptr) timeFrame->SetSprite(timeFrameSprites[static_cast<size_t>(rarity)]);
    if (externalFrame != nullptr) externalFrame->SetSprite(externalFrameSprites[static_cast<size_t>(rarity)]);
    target.OnDestroyingGoH.Add(this, &ButtonOpenGoH::HideButtonAnimation);
    // Null matches the tokens Awake has hidden, so RefreshTokens leaves an empty slot alone until
    // a demon arrives.
    shownDemons.assign(target.SlotList().size(), nullptr);
}

void ButtonOpenGoH::HideButtonAnimation(GoH&) {
    if (gohButtonAnimator != nullptr) gohButtonAnimator->SetTrigger(HideTrigger);
}

void ButtonOpenGoH::Awake() {
    UIButtonBase::Awake();
    // Every token starts hidden; the first frame shows the summoned ones.
    for (Engine::UI::Image* token : demonTokens)
        if (token != nullptr) token->Object().SetActive(false);
}

void ButtonOpenGoH::Start() {
    entrance = StartRoutine(Entrance());
}

void ButtonOpenGoH::OnEnable() {
    UIButtonBase::OnEnable();
    timeTextLoc = timeText != nullptr ? timeText->GetComponent<Localization::LocalizationText>() : nullptr;
    levelTextLoc = levelText != nullptr ? levelText->GetComponent<Localization::LocalizationText>() : nullptr;
    // Forces RefreshTime to write the text again, since the label's component has just been looked
    // up anew.
    shownKey = nullptr;
    // OnDisable stops the check, so each enable starts it over until the button has left.
    if (!left) lifetime = StartRoutine(LifetimeCheck());
}

void ButtonOpenGoH::OnDisable() {
    if (!entrance.IsEmpty()) StopRoutine(entrance);
    if (!lifetime.IsEmpty()) StopRoutine(lifetime);
    UIButtonBase::OnDisable();
}

void ButtonOpenGoH::OnDestroy() {
    if (targetGoH != nullptr) targetGoH->OnDestroyingGoH.Remove(this, &ButtonOpenGoH::HideButtonAnimation);
}

Engine::Routine ButtonOpenGoH::Entrance() {
    // The idle signal has to wait for the animation's end, as the map shows the gate's zones on
    // it. Without an animator there is no wait.
    if (gohButtonAnimator != nullptr) {
        gohButtonAnimator->SetTrigger(StartTrigger);
        co_await Engine::WaitUntil{[this] { return gohButtonAnimator->IsInState(IdleState); }};
    }
    // Tested after the wait, so a gate bound while the animation was playing still gets its
    // signal.
    if (targetGoH == nullptr) co_return;
    targetGoH->RaiseOnGoHButtonIdle();
    if (levelTextLoc != nullptr) {
        // The label keeps its own text key and only gets a new argument; a negative level is shown
        // as 0.
        const int level = targetGoH->PlayerLevel();
        levelTextLoc->SetKeyAndUpdate(levelTextLoc->TextKey(), Localization::TextArgs{std::to_string(level > 0 ? level : 0)});
    }
}

// A closed or destroyed gate with rewards left to collect is not finished yet. Without a gate the
// answer is false, so LifetimeCheck leaves its first loop only once a gate is bound and can then
// use the pointer untested.
bool ButtonOpenGoH::Finished() const {
    if (targetGoH == nullptr) return false;
    const GoHState state = targetGoH->State();
    return (state == GoHState::closed || state == GoHState::destroyed) && !targetGoH->HasRewardsToCollect();
}

// Looks the manager up on first need and keeps it. While none is found each call searches again,
// so callers must cope with null.
UIScreenManager* ButtonOpenGoH::Screens() {
    if (!screenManager) screenManager = App().Scenes().FindObjectOfType<UIScreenManager>();
    return screenManager.Get();
}

// The exit runs in stages: poll until the gate is finished, wait for the home screen, then one
// second more, announce the exit, hide, and switch the object off. The home screen is not tested
// again after that second.
Engine::Routine ButtonOpenGoH::LifetimeCheck() {
    while (!Finished()) co_await Engine::WaitRealSeconds{LifetimeCheckSeconds};
    co_await Engine::WaitUntil{[this] {
        UIScreenManager* screens = Screens();
        return screens != nullptr && screens->IsHomeScreenActive();
    }};
    co_await Engine::WaitSeconds{1.0};
    // Raises this button's exit too, with the map's cells and the notifications.
    targetGoH->RaiseOnDestroyingGoHButton();
    if (gohButtonAnimator != nullptr) gohButtonAnimator->SetTrigger(HideTrigger);
    // Leaves the hide animation two real seconds before the object is switched off.
    co_await Engine::WaitRealSeconds{2.0};
    // Set before the object is switched off, because OnDisable stops this routine. From then on
    // OnEnable no longer starts the check.
    left = true;
    Object().SetActive(false);
}

void ButtonOpenGoH::Update() {
    if (targetGoH == nullptr) return;
    RefreshTime();
    // The enum's number goes to the animator as it is, so renumbering GoHState changes what the
    // animator receives.
    if (statesAnimator != nullptr) statesAnimator->SetInteger(StateParameter, static_cast<int>(targetGoH->State()));
    // The map is drawn flat, seen from straight above: the button faces the camera as it is.
    RefreshTokens();
    FollowCamera();
}

// An open gate counts down to its closing time and a created one to its opening time; a closed
// gate has a fixed text, and the remaining states use the empty key.
void ButtonOpenGoH::RefreshTime() {
    if (timeTextLoc == nullptr) return;
    const GoHState state = targetGoH->State();
    const char* key = EmptyKey;
    int64_t figures = 0;
    Utility::DateTime until;
    if (state == GoHState::closed) {
        key = ClosedKey;
    } else if (state == GoHState::open) {
        key = RemainingKey;
        until = targetGoH->TimeClose();
        figures = MapCountdownFigures(until);
    } else if (state == GoHState::created) {
        key = StartsKey;
        until = targetGoH->TimeOpen();
        figures = MapCountdownFigures(until);
    }
    // Keys are compared by address, which works because the branches assign the same constants
    // each time. A closed gate's figures stay 0, so its text is not written again on later frames.
    if (key == shownKey && figures == shownFigures) return;
    shownKey = key;
    shownFigures = figures;
    // Nothing to count down: no empty frame either.
    if (timeFrame != nullptr) timeFrame->Object().SetActive(key != EmptyKey);
    if (key == RemainingKey || key == StartsKey)
        timeTextLoc->SetKeyAndUpdate(key, Localization::TextArgs{Gameplay::GameTurnManager::TimeUntilDateMsg(until, 2)});
    else
        timeTextLoc->SetKeyAndUpdate(key);
}

void ButtonOpenGoH::RefreshTokens() {
    const auto& slots = targetGoH->SlotList();
    for (size_t i = 0; i < slots.size() && i < demonTokens.size(); ++i) {
        const Gameplay::Detail::Demon* demon = slots[i]->CurrentDemon();
        // Comparing demon pointers keeps the card lookup and the file test in PortraitSprite to
        // the moments when a slot's demon changes. A slot beyond the count recorded at binding has
        // no such memory and is refreshed on every call.
        if (i < shownDemons.size() && shownDemons[i] == demon) continue;
        if (i < shownDemons.size()) shownDemons[i] = demon;
        Engine::UI::Image* token = demonTokens[i];
        if (token == nullptr) continue;
        if (demon == nullptr) {
            token->Object().SetActive(false);
            continue;
        }
        std::string cardSprite;
        // Without loaded data or a card the name stays empty, and PortraitSprite goes by the
        // demon's id.
        if (dataManager != nullptr && dataManager->FinishedLoading())
            if (const Gameplay::DemonCard* card = dataManager->DemonCardsData().GetCard(demon->DemonId()))
                cardSprite = card->DemonSprite();
        token->SetSprite(PortraitSprite(cardSprite, demon->DemonId()));
        token->Object().SetActive(true);
    }
}

void ButtonOpenGoH::FollowCamera() {
    if (camera == nullptr) return;
    auto* rect = Object().GetComponent<Engine::UI::RectTransform>();
    auto* parent = Object().Parent() != nullptr ? Object().Parent()->GetComponent<Engine::UI::RectTransform>() : nullptr;
    if (rect == nullptr) return;
    const Engine::UI::Vec2 screen = camera->WorldToScreen(worldPosition);
    // Offsets count from the parent's corner: a screen x of 500 under a parent at 100 gives 400.
    const Engine::UI::Vec2 origin =
        parent != nullptr ? Engine::UI::Vec2{parent->WorldRect().x, parent->WorldRect().y} : Engine::UI::Vec2{};
    Engine::UI::Vec2 offset{screen.x - origin.x, screen.y - origin.y};
    // A gate outside the view keeps its button at the view's edge, on the side it lies, so the
    // player can still find and open it.
    if (parent != nullptr) {
        const Engine::UI::Rect area = parent->WorldRect();
        const Engine::UI::Insets keep = viewMargins;
        // In a parent 300 wide with margins of 20, an offset of 400 becomes 280. The size test
        // keeps the lower bound below the upper one, as std::clamp requires; a parent too small
        // for its margins leaves the offset as it is.
        if (area.w > keep.left + keep.right) offset.x = std::clamp(offset.x, keep.left, area.w - keep.right);
        if (area.h > keep.top + keep.bottom) offset.y = std::clamp(offset.y, keep.top, area.h - keep.bottom);
    }
    // A still camera yields the same numbers again, so an exact comparison is enough to avoid
    // setting the offset anew.
    if (offset.x == shownOffset.x && offset.y == shownOffset.y) return;
    shownOffset = offset;
    rect->SetPositionOffset(offset);
}

void ButtonOpenGoH::OnSubmit() {
    if (targetGoH == nullptr) return;
    switch (targetGoH->State()) {
        case GoHState::open:
        case GoHState::closed:
            // Open and closed gates both lead to the gate's screen; if no screen manager is found,
            // the press does nothing.
            if (UIScreenManager* screens = Screens()) screens->SetGoHScreen(targetGoH);
            break;
        case GoHState::created:
            if (messageManager != nullptr) {
                // The time label's component is borrowed to look the text up; without it the bare
                // key is displayed.
                const std::string text = timeTextLoc != nullptr ? timeTextLoc->GetStringFromKey(NotOpenYetKey)
                                                                : std::string(NotOpenYetKey);
                messageManager->DisplayMessage(text, true);
            }
            break;
        case GoHState::queued:
        case GoHState::destroyed:
            break;
    }
}

}  // namespace UI
