/*
 * Drives scripted steps through the display's pointer input and the widget query, a frame at a
 * time. BeforeFrame runs steps until one uses up the frame, has to wait or fails; RunCurrent does
 * the work of one step and Finish moves on to the next. A screenshot is split in two: RunCurrent
 * only marks it, and AfterFrame takes it once the frame is there to read. The first failure stops
 * the run, with `next` left on the failed step.
 */
#include "apps/umbrak/UiStepRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/ILogger.h"
#include "engine/core/Time.h"
#include "engine/ui/IDisplay.h"
#include "engine/ui/IPointerInput.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WidgetQuery.h"

namespace UmbrakGame {

namespace {

using Engine::UI::PointerEvent;
using Engine::UI::Vec2;
using Engine::UI::WidgetFilter;
using Engine::UI::WidgetQuery;

// Null when there is no application or it has no display; RunCurrent turns that into a failure for
// the steps that need a screen.
Engine::UI::IPointerInput* Pointer() {
    auto* app = Engine::Application::Current();
    auto* display = app != nullptr ? app->Display() : nullptr;
    return display != nullptr ? &display->Pointer() : nullptr;
}

// The step's widget: by name and/or text, on its screen when it names one.
std::optional<Engine::UI::WidgetInfo> FindWidget(const UiStep& step, bool interactableOnly) {
    // Lays out first, so the search works on current positions and not on those from before the
    // latest changes.
    Engine::UI::UISystem::Instance().LayoutNow();
    const int index = interactableOnly ? step.WidgetIndex : 0;
    if (step.Screen.empty()) return WidgetQuery::Find(WidgetFilter{step.Name, step.Text, index, interactableOnly});
    // With a screen named, the filtering is done here: the name must match in full, the text may
    // be any part of the widget's text. Index 1 passes over the first match and returns the
    // second.
    int seen = 0;
    for (auto& widget : WidgetQuery::VisibleWidgets()) {
        if (widget.screen != step.Screen || (interactableOnly && !widget.interactable)) continue;
        if (!step.Name.empty() && widget.name != step.Name) continue;
        if (!step.Text.empty() && widget.text.find(step.Text) == std::string::npos) continue;
        if (seen++ == index) return std::move(widget);
    }
    return std::nullopt;
}

// A bare file name has no parent and needs no directory. A directory that already exists is no
// error either.
bool MakeParentDirectory(const std::string& path, std::string* error) {
    const auto parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec && error != nullptr) *error = "cannot create " + parent.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

UiStepRunner::UiStepRunner(std::vector<UiStep> stepList, Hooks stepHooks, Engine::ILogger* logger)
    : steps(std::move(stepList)), hooks(std::move(stepHooks)), log(logger) {}

void UiStepRunner::BeforeFrame() {
    bool frameTaken = false;
    while (!Done() && !frameTaken && !screenshotPending) {
        const double now = Engine::Time::RealtimeSinceStartup();
        // Negative means no start time yet, which is the case for the first step; Finish sets it
        // for later ones.
        if (stepStart < 0) stepStart = now;
        if (!RunCurrent(now, frameTaken)) break;
        Finish(now);
    }
}

void UiStepRunner::AfterFrame() {
    if (!screenshotPending || Done()) return;
    screenshotPending = false;
    const UiStep& step = steps[next];
    std::string error;
    // A missing hook leaves `error` empty, and the general message below is used instead.
    if (!MakeParentDirectory(step.Path, &error) || !hooks.Screenshot || !hooks.Screenshot(step.Path, &error)) {
        Fail(error.empty() ? "this run has no screen to take a picture of" : error);
        return;
    }
    if (log != nullptr) log->Log(fmt::format("Screenshot: {}", step.Path));
    // Reads the clock afresh, so time spent on the picture is not charged to the next step.
    Finish(Engine::Time::RealtimeSinceStartup());
}

// False without a failure means the step is unfinished and is called again later. `frameTaken`
// ends this frame's loop even when the step is finished.
bool UiStepRunner::RunCurrent(double now, bool& frameTaken) {
    const UiStep& step = steps[next];
    const double elapsed = now - stepStart;
    auto* pointer = Pointer();
    if (pointer == nullptr && step.Kind != UiStepKind::Wait && step.Kind != UiStepKind::Key) {
        Fail("this run has no screen (start it with a window or --video offscreen)");
        return false;
    }
    switch (step.Kind) {
        case UiStepKind::Tap: {
            const auto widget = FindWidget(step, true);
            if (!widget) {
                // Checked after the search, so a widget that shows up right at the limit is still
                // tapped.
                if (elapsed >= TapWaitSeconds)
                    Fail(fmt::format("no visible, interactable widget matches after {:g} s", TapWaitSeconds));
                frameTaken = true;
                return false;
            }
            WidgetQuery::Tap(*widget);
            frameTaken = true;
            return true;
        }
        case UiStepKind::WaitFor: {
            // Leaves `frameTaken` unset, so the next step can act on the widget in the same frame.
            if (FindWidget(step, false)) return true;
            if (elapsed >= step.Seconds) Fail(fmt::format("nothing like it showed within {:g} s", step.Seconds));
            frameTaken = true;
            return false;
        }
        case UiStepKind::Drag: {
            frameTaken = true;
            // Down goes out in the first frame and moves follow from the next. `dragDown` carries
            // that state between calls.
            if (!dragDown) {
                pointer->Inject(PointerEvent{PointerEvent::Kind::Down, DragFinger, step.From});
                dragDown = true;
                return false;
            }
            // From x 100 to 200 in 0.5 s, 0.25 s gives t = 0.5 and x = 150. Zero seconds gives t =
            // 1 directly, which also avoids dividing by zero.
            const float t = step.Seconds <= 0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed / step.Seconds));
            const Vec2 at = step.From + (step.To - step.From) * t;
            pointer->Inject(PointerEvent{PointerEvent::Kind::Move, DragFinger, at});
            if (t < 1.0f) return false;
            pointer->Inject(PointerEvent{PointerEvent::Kind::Up, DragFinger, step.To});
            dragDown = false;
            return true;
        }
        case UiStepKind::Pinch:
            pointer->InjectPinch(step.To, step.Scale);
            frameTaken = true;
            return true;
        case UiStepKind::Key:
            if (!hooks.PressKey) {
                Fail("this run has no keyboard");
                return false;
            }
            hooks.PressKey(step.Key);
            frameTaken = true;
            return true;
        case UiStepKind::Type:
            pointer->InjectText(step.Text);
            frameTaken = true;
            return true;
        case UiStepKind::Wait:
            if (elapsed >= step.Seconds) return true;
            frameTaken = true;
            return false;
        case UiStepKind::Screenshot:
            // Returning false stops the loop here; AfterFrame completes the step.
            screenshotPending = true;
            return false;
        case UiStepKind::Dump: {
            Engine::UI::UISystem::Instance().LayoutNow();
            std::string error;
            if (!MakeParentDirectory(step.Path, &error)) {
                Fail(error);
                return false;
            }
            std::ofstream out(step.Path, std::ios::trunc);
            out << WidgetQuery::Dump().dump(2) << '\n';
            // Catches a file that could not be opened too, since writing to an unopened stream
            // leaves it in a failed state.
            if (!out) {
                Fail("cannot write " + step.Path);
                return false;
            }
            if (log != nullptr) log->Log(fmt::format("Dump: {}", step.Path));
            return true;
        }
    }
    return true;
}

// Both timings chain: the next step's clock starts at the moment this one ended.
void UiStepRunner::Finish(double now) {
    ++next;
    stepStart = next < steps.size() ? now : -1;
}

// Keeps the first reason only. `next` must still point at a step, as its description opens the
// message.
void UiStepRunner::Fail(const std::string& why) {
    if (failed) return;
    failed = true;
    failure = steps[next].Describe() + ": " + why;
    if (log != nullptr) log->LogError(failure);
}

}  // namespace UmbrakGame
