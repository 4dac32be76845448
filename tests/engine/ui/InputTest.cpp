#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;

namespace EngineTest {
namespace {

class ButtonTest : public UiTest {
protected:
    // A 200x100 button at (100, 100), label child.
    void SetUp() override {
        Build([this](Engine::GameObject& root) {
            Engine::GameObject& b = CreateUIObject(root, "PlayButton");
            RectOf(b).PlaceTopLeft({100, 100}, {200, 100});
            image = &b.AddComponent<Image>();
            button = &b.AddComponent<Button>();
            button->OnClick.Add([this] { ++clicks; });
        });
    }
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, TapInsideClicksOnceAndPressShowsInTheSameFrame) {
    Down({150, 150});
    driver.Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->StateTint(), button->PressedTint());
    // The draw of that frame already carried the pressed tint.
    const auto& calls = display.Recorder().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].color, Multiply(Color{}, button->PressedTint()));
    EXPECT_TRUE(UISystem::Instance().PointerTakenThisFrame());
    Up({150, 150});
    driver.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

}  // namespace
}  // namespace EngineTest
