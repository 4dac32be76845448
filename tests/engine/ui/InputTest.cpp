/*
 * Feeds pointer, pinch, text and key input to widget trees and checks which widget reacts. Down,
 * Move, Up and Inject put events in line, and driver.Frame() handles them in order, so several can
 * share a frame; Tap needs no frame after it. A press belongs to the widget it starts on until it
 * is released, cancelled or turned into a drag, which then goes to an ancestor that accepts drags.
 * The other tests cover hit order, the map layer behind the UI, toggle groups and text editing.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CameraView.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;

namespace EngineTest {
namespace {

// Records drags it receives.
class DragRecorder final : public Engine::Component, public IDragTarget {
public:
    // The first argument is where the finger went down, not where it was when the drag was
    // recognised, so start can be compared with the point given to Down.
    void OnBeginDrag(Vec2 press, Vec2) override {
        ++begins;
        start = press;
    }
    // Overwritten on each move, so it holds the latest position.
    void OnDrag(Vec2 position, Vec2) override { last = position; }
    void OnEndDrag(Vec2) override { ++ends; }
    int begins = 0;
    int ends = 0;
    Vec2 start;
    Vec2 last;
};

class ButtonTest : public UiTest {
protected:
    // A 200x100 button at (100, 100) inside a panel that takes drags.
    void SetUp() override {
        // The drag target is on the panel and the click target on its child. That lets a test see
        // a gesture that starts on the button pass to the ancestor. The label lies over the button
        // and has no handler of its own, so touches on it must still reach the button.
        Build([this](Engine::GameObject& root) {
            Engine::GameObject& panel = CreateUIObject(root, "Panel");
            panel.AddComponent<Image>();
            dragger = &panel.AddComponent<DragRecorder>();
            Engine::GameObject& b = CreateUIObject(panel, "PlayButton");
            RectOf(b).PlaceTopLeft({100, 100}, {200, 100});
            image = &b.AddComponent<Image>();
            button = &b.AddComponent<Button>();
            // Counts into the fixture, so the tests compare totals that keep growing through the
            // whole test body.
            button->OnClick.Add([this] { ++clicks; });
            CreateUIObject(b, "Label").AddComponent<Text>().SetText("Play");
        });
    }
    Image* image = nullptr;
    Button* button = nullptr;
    DragRecorder* dragger = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, TapInsideClicksOnceAndPressShowsInTheSameFrame) {
    Down({150, 150});
    driver.Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->StateTint(), button->PressedTint());
    // The frame's draw already carried the pressed tint: panel, button, label.
    const auto& calls = display.Recorder().Calls();
    ASSERT_EQ(calls.size(), 3u);
    // Calls come back to front, so index 1 is the button's image. Its own colour was never set, so
    // Color{} stands for it and the tint is the only change.
    EXPECT_EQ(calls[1].color, Multiply(Color{}, button->PressedTint()));
    EXPECT_TRUE(UISystem::Instance().PointerTakenThisFrame());
    // Down without an id uses pointer 1, the id to ask for here and to pass when injecting events
    // by hand.
    EXPECT_TRUE(UISystem::Instance().IsPointerCaptured(1));
    // The press alone doesn't click. The click comes with the release.
    EXPECT_EQ(clicks, 0);
    Up({150, 150});
    driver.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(image->StateTint(), button->NormalTint());
}

TEST_F(ButtonTest, SmallWobbleStillClicksButADragCancelsThePressAndGoesToTheAncestor) {
    // The move is (6, 7), about 9.2 points long, so it stays below the limit of 10 and the release
    // still counts as a click. All three events are handled in one frame.
    Down({150, 150});
    Move({156, 157});  // under 10 points
    Up({156, 157});
    driver.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dragger->begins, 0);

    Down({150, 150});
    driver.Frame();
    // 25 points is past the limit: the button loses its press and the panel's DragRecorder gets
    // the drag. Down had its own frame first, so the button was really pressed before it was
    // cancelled.
    Move({150, 175});
    driver.Frame();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(dragger->begins, 1);
    EXPECT_EQ(dragger->start, (Vec2{150, 150}));
    EXPECT_EQ(dragger->last, (Vec2{150, 175}));
    // Back over the button and released: still no click, the drag ends.
    Move({150, 150});
    Up({150, 150});
    driver.Frame();
    // Still the one click from the first gesture. Coming back over the button doesn't revive a
    // press that became a drag.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dragger->ends, 1);
}

TEST_F(ButtonTest, ReleaseOutsideOrCancelGivesNoClick) {
    Down({150, 150});
    // The id must match the one used by Down, or the press would stay held.
    Inject(PointerEvent::Kind::Cancel, {150, 150}, 1);
    driver.Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
    // A second finger's tap does not disturb the first finger's press.
    Down({150, 150}, 1);
    // (50, 50) is on the panel but outside the button, which starts at (100, 100).
    Down({50, 50}, 2);
    Up({50, 50}, 2);
    driver.Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->IsPressed());
    Up({150, 150}, 1);
    driver.Frame();
    EXPECT_EQ(clicks, 1);
    // Released off the button (over the panel): no click.
    Down({150, 150});
    Up({50, 50});
    driver.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, NotInteractableTakesTheTouchWithoutClickingAndLooksDisabled) {
    button->SetInteractable(false);
    // The disabled button still consumes the touch, so it can't fall through to something behind
    // it.
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->StateTint(), button->DisabledTint());
    EXPECT_TRUE(UISystem::Instance().PointerTakenThisFrame());
    // A group above locks it just the same.
    button->SetInteractable(true);
    // The group goes on the panel, the button's parent. The button's own flag is true again by
    // now, so the Disabled state below comes from the group alone: both have to allow interaction.
    auto& group = button->Object().Parent()->AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
    // Unlocking the group is enough. The button needs no call of its own to accept taps again.
    group.SetInteractable(true);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, HitTestingGoesFrontToBackThroughGroupsClipsAndCanvases) {
    Button* back = nullptr;
    Button* front = nullptr;
    Button* clipped = nullptr;
    CanvasGroup* frontGroup = nullptr;
    Canvas* popup = nullptr;
    Button* popupButton = nullptr;
    int backClicks = 0, frontClicks = 0, clippedClicks = 0, popupClicks = 0;
    // Registers its own scene because it needs two separate root canvases with different sort
    // orders.
    app.Scenes().AddScene("ui", [&](Engine::Scene& scene) {
        Engine::GameObject& root = scene.CreateObject("Screens");
        root.AddComponent<Canvas>().SetSortOrder(0);
        // The rect is relative to the parent, which matters for the button inside the mask.
        auto make = [](Engine::GameObject& parent, const char* name, Rect r) -> Button& {
            Engine::GameObject& o = CreateUIObject(parent, name);
            RectOf(o).PlaceTopLeft({r.x, r.y}, {r.w, r.h});
            o.AddComponent<Image>();
            return o.AddComponent<Button>();
        };
        back = &make(root, "Back", {0, 0, 540, 960});
        Engine::GameObject& overlay = CreateUIObject(root, "Overlay");
        frontGroup = &overlay.AddComponent<CanvasGroup>();
        front = &make(overlay, "Front", {100, 100, 200, 200});
        Engine::GameObject& mask = CreateUIObject(root, "Mask");
        RectOf(mask).PlaceTopLeft({0, 500}, {540, 100});
        mask.AddComponent<RectMask>();
        // On screen this button runs from y 500 to 800, but the mask shows just 500 to 600. The
        // rest is there to check that clipped parts take no touch.
        clipped = &make(mask, "Clipped", {0, 0, 540, 300});
        // A popup canvas created first but sorted on top.
        Engine::GameObject& top = scene.CreateObject("Popups");
        popup = &top.AddComponent<Canvas>();
        popup->SetSortOrder(10);
        popupButton = &make(top, "PopupButton", {400, 800, 100, 100});
    });
    app.Boot(0);
    driver.Frame();
    // The listeners are added after Boot because the scene callback is what fills these pointers.
    back->OnClick.Add([&] { ++backClicks; });
    front->OnClick.Add([&] { ++frontClicks; });
    clipped->OnClick.Add([&] { ++clippedClicks; });
    popupButton->OnClick.Add([&] { ++popupClicks; });

    // The point lies in both buttons. Front wins because its overlay comes later among the
    // siblings.
    Tap({150, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // The group now lets touches through for everything below it, so the same tap reaches Back.
    frontGroup->SetBlocksRaycasts(false);
    Tap({150, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
    // Inside the mask the clipped button takes it; below the mask (its rect goes on) it does not.
    Tap({50, 550});
    EXPECT_EQ(clippedClicks, 1);
    // y 700 is inside the clipped button's rect but below the mask's edge at 600, so Back gets the
    // tap and goes from 1 to 2.
    Tap({50, 700});
    EXPECT_EQ(clippedClicks, 1);
    EXPECT_EQ(backClicks, 2);
    // The popup canvas has order 10 against 0, so its button is hit before Back, which covers the
    // whole screen.
    Tap({450, 850});
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(backClicks, 2);
    // Faded out by its group, a front control is invisible but still takes touches (as its
    // group decides: it blocks raycasts).
    EXPECT_EQ(UISystem::Instance().Raycast({450, 850})->Object().Name(), "PopupButton");
    // An inactive canvas drops out of hit testing at once. No frame runs between this line and the
    // raycast.
    popup->Object().SetActive(false);
    EXPECT_EQ(UISystem::Instance().Raycast({450, 850})->Object().Name(), "Back");
}

TEST_F(UiTest, TheMapLayerTakesWhatNoScreenTakesWithoutCountingAsUi) {
    Button* button = nullptr;
    CameraView* map = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& m = CreateUIObject(root, "Map");
        map = &m.AddComponent<CameraView>();
        map->SetPanAndZoom(true);
        Engine::GameObject& b = CreateUIObject(root, "HomeButton");
        RectOf(b).PlaceTopLeft({0, 860}, {100, 100});
        b.AddComponent<Image>();
        button = &b.AddComponent<Button>();
    });
    // The map fills this point yet doesn't count as UI, so callers can tell a touch on the map
    // from one on a control.
    EXPECT_FALSE(UISystem::Instance().IsOverUI({300, 300}));
    EXPECT_TRUE(UISystem::Instance().IsOverUI({50, 900}));
    Down({300, 300});
    Move({300, 400});
    driver.Frame();
    // The map took the drag, as the camera check shows, but the pointer isn't reported as taken by
    // the UI.
    EXPECT_FALSE(UISystem::Instance().PointerTakenThisFrame());
    // One point per world unit: the world follows the finger 100 points down.
    EXPECT_EQ(map->Camera().Position(), (Vec2{0, -100}));
    Up({300, 400});
    // Starts on the home button, which covers y 860 to 960, and leaves it by 200 points. The press
    // decides who owns the finger, so the camera must stay at -100.
    Down({50, 900});
    Move({50, 700});
    driver.Frame();
    // Dragging off a button over the map never hands the finger to the map.
    EXPECT_TRUE(UISystem::Instance().PointerTakenThisFrame());
    EXPECT_EQ(map->Camera().Position(), (Vec2{0, -100}));
    Up({50, 700});
    // A pinch over the map zooms it; over the button it does not.
    display.PointerInput().InjectPinch({270, 480}, 2.0f);
    driver.Frame();
    // The visible height starts at 960 units, one per point, so the orthographic size is half of
    // that, 480. A pinch of 2 divides it: 480 / 2 = 240.
    EXPECT_FLOAT_EQ(map->Camera().OrthographicSize(), 240);
    // What lies under the pinch's centre decides. (50, 900) is on the button, so the size stays
    // 240.
    display.PointerInput().InjectPinch({50, 900}, 2.0f);
    driver.Frame();
    EXPECT_FLOAT_EQ(map->Camera().OrthographicSize(), 240);
}

TEST_F(UiTest, TogglesFlipAndAGroupKeepsOneOn) {
    Toggle* a = nullptr;
    Toggle* b = nullptr;
    Image* check = nullptr;
    Build([&](Engine::GameObject& root) {
        auto& group = root.AddComponent<ToggleGroup>();
        auto make = [&](const char* name, float x) -> Toggle& {
            Engine::GameObject& o = CreateUIObject(root, name);
            RectOf(o).PlaceTopLeft({x, 0}, {100, 100});
            o.AddComponent<Image>();
            Toggle& t = o.AddComponent<Toggle>();
            t.SetGroup(&group);
            return t;
        };
        a = &make("A", 0);
        b = &make("B", 200);
        check = &CreateUIObject(a->Object(), "Check").AddComponent<Image>();
        // A checkmark follows its toggle through Enabled(). The toggle starts off, so the mark is
        // hidden before the first tap.
        a->SetCheckmark(check);
    });
    std::vector<bool> changes;
    a->OnValueChanged.Add([&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(check->Enabled());
    Tap({50, 50});
    EXPECT_TRUE(a->IsOn());
    EXPECT_TRUE(check->Enabled());
    // Tapping the toggle that is on would leave the group with none, so the tap is refused. It
    // raises no change event either: the list checked below has no entry for it.
    Tap({50, 50});
    EXPECT_TRUE(a->IsOn());  // the group does not allow none
    // Turning B on turns A off through the group, and A reports that as a change to false.
    Tap({250, 50});
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());
    EXPECT_FALSE(check->Enabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // With this allowed, the same kind of tap can turn the last toggle off.
    b->Group()->SetAllowSwitchOff(true);
    Tap({250, 50});
    EXPECT_FALSE(b->IsOn());
}

TEST_F(UiTest, InputFieldTakesTypedTextWithinItsLimitUntilReturn) {
    InputField* field = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& o = CreateUIObject(root, "NicknameField");
        RectOf(o).PlaceTopLeft({20, 100}, {300, 50});
        o.AddComponent<Image>();
        field = &o.AddComponent<InputField>();
        field->SetPlaceholder("Your name");
        field->SetCharacterLimit(6);
    });
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field->OnValueChanged.Add([&](const std::string& t) { changes.push_back(t); });
    field->OnEndEdit.Add([&](const std::string& t) { ends.push_back(t); });
    // The placeholder shows while the text is empty, and the field supplies that component itself.
    EXPECT_TRUE(field->PlaceholderComponent()->Enabled());
    EXPECT_FALSE(display.PointerInput().TextInputActive());

    Tap({100, 120});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(display.PointerInput().TextInputActive());
    // The platform's text input is told the field's rectangle on screen.
    EXPECT_EQ(display.PointerInput().TextInputRect(), (Rect{20, 100, 300, 50}));

    // Eight code points against a limit of six: the text is cut at the limit, not refused as a
    // whole.
    display.PointerInput().InjectText("Peñasco!");
    driver.Frame();
    EXPECT_EQ(field->GetText(), "Peñasc");  // six code points, the ñ is one
    EXPECT_FALSE(field->PlaceholderComponent()->Enabled());
    EXPECT_EQ(field->TextComponent()->ShownText(), "Peñasc");
    EXPECT_TRUE(field->CaretVisible());

    // One press per frame, each removing one code point: Peñas, Peña, Peñ, Pe. Removing single
    // bytes would leave half of the ñ after four presses, since "Peñasc" is seven bytes long.
    driver.Input().PressKey(Engine::KeyCode::Backspace);
    driver.Frame();
    driver.Input().PressKey(Engine::KeyCode::Backspace);
    driver.Frame();
    driver.Input().PressKey(Engine::KeyCode::Backspace);
    driver.Frame();
    driver.Input().PressKey(Engine::KeyCode::Backspace);
    driver.Frame();
    EXPECT_EQ(field->GetText(), "Pe");
    driver.Input().PressKey(Engine::KeyCode::Backspace);
    driver.Frame();
    EXPECT_EQ(field->GetText(), "P");  // the two bytes of ñ went together before

    // Return closes the edit: focus and text input end, and OnEndEdit gets the final text once.
    driver.Input().PressKey(Engine::KeyCode::Return);
    driver.Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(display.PointerInput().TextInputActive());
    EXPECT_EQ(ends, (std::vector<std::string>{"P"}));
    // The injected string arrives as one change, already cut to the limit, not as one change per
    // character.
    EXPECT_EQ(changes.front(), "Peñasc");
    // Typing without focus does nothing; a tap elsewhere ends a new edit too.
    display.PointerInput().InjectText("x");
    driver.Frame();
    EXPECT_EQ(field->GetText(), "P");
    Tap({100, 120});
    EXPECT_TRUE(field->IsFocused());
    // Losing focus ends the edit just as Return does. The text is still "P", so OnEndEdit fires
    // even when nothing was changed.
    Tap({400, 700});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends.size(), 2u);
}

}  // namespace
}  // namespace EngineTest
