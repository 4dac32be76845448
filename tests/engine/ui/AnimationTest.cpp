/*
 * Drives animator state machines, easing curves and tweens by fixed amounts of time and checks the
 * values they leave on UI components. Animator tests mostly call Step by hand, so a clip's
 * position can be worked out from the sum of the steps; tween tests advance through the fixture's
 * driver, which also applies the time scale. A scene has to be built before its component pointers
 * are used, and the pointers are filled in by the Build callback. The expected numbers depend on
 * the order of the steps, so changing one step shifts the checks after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;

namespace EngineTest {
namespace {

class AnimatorTest : public UiTest {
protected:
    // A screen that fades in (Enter, 0.25 s) then idles; "transition" plays Exit (slides down
    // 0.2 s), which ends in TransitionOver.
    void SetUp() override {
        Build([this](Engine::GameObject& root) {
            Engine::GameObject& screen = CreateUIObject(root, "GateScreen");
            screen.AddComponent<CanvasGroup>();
            icon = &CreateUIObject(screen, "Icon").AddComponent<Image>();
            animator = &screen.AddComponent<Animator>();
            // An empty path targets the animator's own object, here the screen's CanvasGroup;
            // "Icon" below names a child.
            animator->AddState("Enter", AnimationClip(0.25f, false).Alpha("", {{0, 0}, {0.25f, 1}}));
            // The last scale key equals the first, so the loop wraps without a jump.
            animator->AddState("Idle", AnimationClip(1.0f, true)
                                            .Scale("Icon", {{0, {1, 1}}, {0.5f, {1.2f, 1.2f}}, {1, {1, 1}}})
                                            .Sprite("Icon", {{0, "gate_a"}, {0.5f, "gate_b"}}));
            animator->AddState("Exit", AnimationClip(0.2f, false).Position("", {{0, {0, 0}}, {0.2f, {0, 400}}}));
            animator->AddState("TransitionOver");
            // Exit time counts in clip lengths, not seconds: 1 means the end of the clip, 0.25 s
            // for Enter and 0.2 s for Exit.
            animator->AddTransition("Enter", "Idle").ExitTime(1);
            animator->AddTransition("", "Exit").When("transition");
            animator->AddTransition("Exit", "TransitionOver").ExitTime(1);
        });
        group = animator->Object().GetComponent<CanvasGroup>();
    }
    Animator* animator = nullptr;
    CanvasGroup* group = nullptr;
    Image* icon = nullptr;
};

TEST_F(AnimatorTest, ClipsPlayAndTransitionsFollowExitTimesAndTriggers) {
    // The first frame already ran one step of 1/30 s.
    EXPECT_EQ(animator->CurrentStateName(), "Enter");
    EXPECT_NEAR(group->Alpha(), (1 / 30.0) / 0.25, 1e-4);
    driver.RunFrames(7);  // 8/30 s: past the end
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // The clip lands on its last key although 8/30 s overshoots 0.25 s.
    EXPECT_FLOAT_EQ(group->Alpha(), 1);

    // Idle starts from 0 and the overshoot of Enter is not carried over: 0.25 s is half of the 0.5
    // s rise from 1 to 1.2, hence 1.1.
    animator->Step(0.25f);  // halfway up the first half of the pulse
    EXPECT_NEAR(RectOf(icon->Object()).Scale().x, 1.1f, 1e-4);
    EXPECT_EQ(icon->Sprite(), "gate_a");
    animator->Step(0.3f);
    EXPECT_EQ(icon->Sprite(), "gate_b");
    animator->Step(0.5f);  // loops: 1.05 s is 0.05 s into the next pulse
    EXPECT_EQ(icon->Sprite(), "gate_a");
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    animator->SetTrigger("transition");
    animator->Step(0.01f);
    EXPECT_TRUE(animator->IsInState("Exit"));
    EXPECT_FALSE(animator->GetBool("transition"));  // consumed
    animator->Step(0.1f);
    // Exit also began at 0, without the 0.01 s of the step that entered it: 0.1 of 0.2 s gives
    // half of 400.
    EXPECT_FLOAT_EQ(RectOf(animator->Object()).PositionOffset().y, 200);
    animator->Step(0.1f);
    EXPECT_TRUE(animator->IsInState("TransitionOver"));
    EXPECT_EQ(animator->CurrentStateName(1), "");
    // Any-state transitions never restart the state they lead to.
    animator->Play("Exit");
    animator->SetTrigger("transition");
    animator->Step(0.05f);
    EXPECT_TRUE(animator->IsInState("Exit"));
    // 0.05 of 0.2 s is 0.25; a restart caused by the trigger would have shown up as a lower time.
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-4);
}

TEST_F(UiTest, AnimatorConditionsOnNumbersAndSteppedKeys) {
    Animator* a = nullptr;
    Image* image = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& o = CreateUIObject(root, "Chest");
        image = &o.AddComponent<Image>();
        a = &o.AddComponent<Animator>();
        a->AddState("Closed");
        a->AddState("Shaking", AnimationClip(1, true).Tint("", {{0, {255, 255, 255, 255}}, {0.5f, {255, 0, 0, 255}}},
                                                             Interpolation::Stepped));
        a->AddState("Open");
        // Greater is strict: 2 taps stay in Closed, 3 leave it.
        a->AddTransition("Closed", "Shaking").When("taps", Animator::Condition::Greater, 2);
        // Chained conditions must both hold, so "ready" alone does not open the chest while power
        // is 0.7.
        a->AddTransition("Shaking", "Open").When("ready").When("power", Animator::Condition::Less, 0.5f);
    });
    a->SetInteger("taps", 2);
    a->Step(0.1f);
    EXPECT_TRUE(a->IsInState("Closed"));
    a->SetInteger("taps", 3);
    a->Step(0.1f);
    EXPECT_TRUE(a->IsInState("Shaking"));
    // At 0.4 s a linear blend would already be mostly red; a stepped key holds white until 0.5 s.
    a->Step(0.4f);
    EXPECT_EQ(image->GetColor(), (Color{255, 255, 255, 255}));  // stepped: no blend
    a->Step(0.15f);
    EXPECT_EQ(image->GetColor(), (Color{255, 0, 0, 255}));
    a->SetBool("ready", true);
    a->SetFloat("power", 0.7f);
    a->Step(0.1f);
    EXPECT_TRUE(a->IsInState("Shaking"));
    a->SetFloat("power", 0.2f);
    a->Step(0.1f);
    EXPECT_TRUE(a->IsInState("Open"));
    EXPECT_TRUE(a->GetBool("ready"));  // bools are not consumed
}

TEST(EaseTest, EndsAreExactAndShapesHoldTheirPromises) {
    // An ease gets its end points checked only if it is listed here.
    const Ease all[] = {Ease::Linear,  Ease::InQuad,     Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                        Ease::OutCubic, Ease::InOutCubic, Ease::OutBack, Ease::OutElastic};
    for (Ease e : all) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    float top = 0;
    // Takes the highest of 100 samples, so the check does not depend on where the curve peaks.
    for (int i = 0; i < 100; ++i) top = std::max(top, Evaluate(Ease::OutElastic, i / 100.0f));
    EXPECT_GT(top, 1.0f);
}

TEST_F(UiTest, TweensRunOnTheirClockAfterTheirDelayAndCallBackOnce) {
    RectTransform* panel = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Build([&](Engine::GameObject& root) {
        Engine::GameObject& o = CreateUIObject(root, "Popup");
        panel = &RectOf(o);
        group = &o.AddComponent<CanvasGroup>();
        image = &o.AddComponent<Image>();
    });
    int done = 0;
    Tweens::Move(*panel, {0, 300}, 0.5f).SetDelay(0.25f).OnComplete([&done] { ++done; });
    Tweens::Fade(*group, 0, 1.0f).SetEase(Ease::InQuad);
    Tweens::Tint(*image, {0, 0, 0, 255}, 1.0f);
    float value = 10;
    // The tween writes through the pointer, so the variable has to outlive it.
    TweenHandle v = Tweens::Value(&value, 20, 1.0f).SetRealTime();
    // A tween still waiting out its delay counts as active.
    EXPECT_EQ(Tweens::ActiveCount(), 4u);

    Engine::Time::SetTimeScale(0.5f);
    // The move has used 0.25 s of its 0.5 s, half of 300; the fade is at 1 - 0.5 * 0.5 = 0.75; the
    // tint is at 127.5, rounded to 128.
    driver.RunFor(1.0, 0.25);  // 0.5 s of game time, 1 s of real time
    // The scale is global state, so it is put back before the next run.
    Engine::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(value, 20);
    EXPECT_FALSE(v.IsActive());
    EXPECT_FLOAT_EQ(panel->PositionOffset().y, 150);  // 0.25 s past the delay, linear
    EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);            // InQuad at 0.5
    EXPECT_EQ(image->GetColor(), (Color{128, 128, 128, 255}));
    driver.RunFor(1.0, 0.25);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(panel->PositionOffset().y, 300);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    driver.RunFor(1.0, 0.25);
    EXPECT_EQ(done, 1);
}

TEST_F(UiTest, KilledTweensAndTweensOfFreedObjectsStopWithoutCallbacks) {
    RectTransform* panel = nullptr;
    Build([&](Engine::GameObject& root) { panel = &RectOf(CreateUIObject(root, "Panel")); });
    int done = 0;
    TweenHandle h = Tweens::Scale(*panel, {2, 2}, 1.0f).OnComplete([&done] { ++done; });
    driver.RunFor(0.5);
    h.Kill();
    // Killing leaves the scale where it was, part of the way, instead of jumping to the end value.
    const Vec2 at = panel->Scale();
    driver.RunFor(1.0);
    EXPECT_EQ(panel->Scale(), at);
    EXPECT_EQ(done, 0);
    h.Kill();  // twice is harmless

    Tweens::Scale(*panel, {2, 2}, 1.0f).OnComplete([&done] { ++done; });
    // The tween still points at this panel when its object goes; from here on the test must not
    // read panel either.
    Engine::Destroy(panel->Object());
    driver.RunFor(2.0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(UiTest, StartingAndFinishingTweensInASteadyFrameAllocatesNothing) {
    RectTransform* panel = nullptr;
    Build([&](Engine::GameObject& root) { panel = &RectOf(CreateUIObject(root, "Panel")); });
    Tweens::Reserve(32);
    int done = 0;
    auto burst = [&] {
        // The moves share one target and do not replace each other: 16 callbacks per burst.
        for (int i = 0; i < 16; ++i) Tweens::Move(*panel, {0, 10}, 0.1f).SetEase(Ease::OutBack).OnComplete([&done] { ++done; });
    };
    // A warm-up burst, so that first-use allocations happen before counting starts.
    burst();
    driver.RunFor(0.2);
    CountAllocations(true);
    burst();
    driver.RunFor(0.2);
    // Counting stops before the checks, which may allocate themselves.
    CountAllocations(false);
    EXPECT_EQ(Allocations(), 0);
    // 16 from the warm-up and 16 from the counted burst, which proves that the counted tweens
    // really ran to their end.
    EXPECT_EQ(done, 32);
}

}  // namespace
}  // namespace EngineTest
