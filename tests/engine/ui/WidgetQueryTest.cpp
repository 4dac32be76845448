/*
 * Checks how widgets are listed, found and tapped by name or text, as an automated player would do
 * it. The fixture builds one screen whose buttons are visible, locked, inactive, fully transparent
 * or off the screen, so each reason to leave a widget out has an example. Dump and Find read that
 * tree directly, whereas Tap queues a pointer event that needs a frame to arrive. Two buttons
 * share a name on purpose, so that the index has something to tell apart.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenMarker.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetQuery.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;

namespace EngineTest {
namespace {

// Its type name is what the "screen" field of the dump reports for the widgets below it.
class HomeScreen final : public ScreenMarker {};

class WidgetQueryTest : public UiTest {
protected:
    void SetUp() override {
        Build([this](Engine::GameObject& root) {
            Engine::GameObject& screen = CreateUIObject(root, "HomeScreen");
            screen.AddComponent<HomeScreen>();
            Engine::GameObject& title = CreateUIObject(screen, "Title");
            RectOf(title).PlaceTopLeft({0, 0}, {540, 60});
            title.AddComponent<Text>().SetText("<b>Umbrak</b>");
            // The colour tag is there to show that queries see the displayed text, "Open gate",
            // and not the markup.
            first = &MakeButton(screen, "ButtonOpenGoH", "Open <color=red>gate</color>", {20, 800});
            second = &MakeButton(screen, "ButtonOpenGoH", "Open gate", {280, 800});
            locked = &MakeButton(screen, "ButtonStore", "Store", {20, 700});
            locked->SetInteractable(false);
            Engine::GameObject& hidden = CreateUIObject(screen, "Hidden");
            MakeButton(hidden, "HiddenButton", "Secret", {0, 0});
            // The button itself stays active; it is its parent that takes it out of the listing.
            // The faded group does the same through an alpha of 0.
            hidden.SetActive(false);
            Engine::GameObject& faded = CreateUIObject(screen, "Faded");
            faded.AddComponent<CanvasGroup>().SetAlpha(0);
            MakeButton(faded, "FadedButton", "Ghost", {0, 0});
            // x 2000 is far to the right of the 540 wide screen.
            MakeButton(screen, "Offscreen", "Far", {2000, 0});
        });
    }
    // Adds a 240 by 80 button with its caption in a child object. Order of calls matters: siblings
    // are listed in the order of their creation.
    Button& MakeButton(Engine::GameObject& parent, const char* name, const char* label, Vec2 at) {
        Engine::GameObject& o = CreateUIObject(parent, name);
        RectOf(o).PlaceTopLeft(at, {240, 80});
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        Engine::GameObject& l = CreateUIObject(o, "Label");
        l.AddComponent<Text>().SetText(label);
        return b;
    }
    Button* first = nullptr;
    Button* second = nullptr;
    Button* locked = nullptr;
};

TEST_F(WidgetQueryTest, DumpListsVisibleWidgetsBackToFrontWithTheirFields) {
    // The ordered JSON type keeps the fields in the order they were written, which the exact
    // string comparison below depends on.
    const nlohmann::ordered_json dump = WidgetQuery::Dump();
    std::vector<std::string> paths;
    for (const auto& w : dump) paths.push_back(w["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "Canvas/HomeScreen/Title",
                         "Canvas/HomeScreen/ButtonOpenGoH",
                         "Canvas/HomeScreen/ButtonOpenGoH/Label",
                         "Canvas/HomeScreen/ButtonOpenGoH",
                         "Canvas/HomeScreen/ButtonOpenGoH/Label",
                         "Canvas/HomeScreen/ButtonStore",
                         "Canvas/HomeScreen/ButtonStore/Label",
                     }));
    // The text of a button comes from its label child, with the tags removed.
    EXPECT_EQ(dump[1].dump(),
              R"({"path":"Canvas/HomeScreen/ButtonOpenGoH","name":"ButtonOpenGoH","type":"Button","text":"Open gate",)"
              R"("rect":[20.0,800.0,240.0,80.0],"interactable":true,"screen":"HomeScreen"})");
    EXPECT_EQ(dump[0]["type"], "Text");
    EXPECT_EQ(dump[0]["text"], "Umbrak");
    EXPECT_EQ(dump[0]["interactable"], false);
    // Entry 5 is the locked store button: it is still listed, but marked as not interactable.
    EXPECT_EQ(dump[5]["interactable"], false);
}

TEST_F(WidgetQueryTest, FindsByNameTextAndIndexAmongInteractableWidgets) {
    // The filter holds a name, a text, an index among the matches and a flag to accept
    // interactable widgets alone, which is on unless given.
    auto found = WidgetQuery::Find({"ButtonOpenGoH", "", 1});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->object, &second->Object());
    // Part of the text is enough. Both gate buttons match, and index 0 is the one created first.
    found = WidgetQuery::Find({"", "gate", 0});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->object, &first->Object());
    EXPECT_EQ(found->rect, (Rect{20, 800, 240, 80}));
    // Indices start at 0, so two matches leave index 2 without a result.
    EXPECT_FALSE(WidgetQuery::Find({"ButtonOpenGoH", "", 2}));
    EXPECT_FALSE(WidgetQuery::Find({"ButtonStore", "", 0}));  // not interactable
    EXPECT_TRUE(WidgetQuery::Find({"ButtonStore", "", 0, false}));
    // Turning the flag off admits locked widgets, but not those that are inactive, transparent or
    // off the screen.
    EXPECT_FALSE(WidgetQuery::Find({"HiddenButton", "", 0, false}));
    EXPECT_FALSE(WidgetQuery::Find({"FadedButton", "", 0, false}));
    EXPECT_FALSE(WidgetQuery::Find({"", "Far", 0, false}));
    // Name and text must both match. The title is not interactable, so the flag has to be off.
    EXPECT_TRUE(WidgetQuery::Find({"Title", "Umbrak", 0, false}));
}

TEST_F(WidgetQueryTest, TapGoesThroughThePointerQueueLikeAFinger) {
    int firstClicks = 0;
    int secondClicks = 0;
    first->OnClick.Add([&] { ++firstClicks; });
    second->OnClick.Add([&] { ++secondClicks; });
    ASSERT_TRUE(WidgetQuery::Tap(WidgetFilter{"ButtonOpenGoH", "", 1}));
    EXPECT_EQ(secondClicks, 0);  // delivered with the next frame
    driver.Frame();
    EXPECT_EQ(secondClicks, 1);
    EXPECT_EQ(firstClicks, 0);
    EXPECT_FALSE(WidgetQuery::Tap(WidgetFilter{"NoSuchButton", "", 0}));
    // Covered by a popup, the tap lands on the popup as a finger's would.
    Engine::GameObject& popup = CreateUIObject(canvas->Object(), "Dim");
    // Added last under the canvas, so it lies in front of the screen and takes the pointer.
    popup.AddComponent<Image>();
    // True means that a matching widget was found and the tap was queued, not that the widget
    // received it.
    ASSERT_TRUE(WidgetQuery::Tap(WidgetFilter{"ButtonOpenGoH", "", 0}));
    driver.Frame();
    EXPECT_EQ(firstClicks, 0);
    // Without a display the tap has nowhere to go and reports failure.
    app.SetDisplay(nullptr);
    EXPECT_FALSE(WidgetQuery::Tap(WidgetFilter{"ButtonOpenGoH", "", 0}));
}

}  // namespace
}  // namespace EngineTest
