// HeadlessNativeDialogs: dialogs with nobody to see them (headless runs, bots, desktop builds
// without a window toolkit) — each one is logged and answered from a device setting.
//
// "HeadlessDialogAnswer": 1 (default) answers yes, 0 answers no. "HeadlessRateAnswer": a
// RateAppAnswer value, Remind by default. Answers are posted to the main-thread queue, so they
// arrive on a later drain like a real dialog's. Main thread only; the logger, settings and
// queue outlive this object.
//
// Answered at once, a dialog the game shows while a condition lasts ("No connection") comes back
// every frame: the same dialog shown again within RepeatSeconds of its last showing is answered
// but not logged again, so the log has one line per change, not one per frame. The clock is
// the engine's real time unless one is given.
#pragma once

#include <functional>
#include <string>

#include "platform/INativeDialogs.h"

namespace Engine {
class ILogger;
class IDeviceSettings;
class MainThreadQueue;
}  // namespace Engine

namespace Platform {

class HeadlessNativeDialogs final : public INativeDialogs {
public:
    static constexpr const char* AnswerKey = "HeadlessDialogAnswer";
    static constexpr const char* RateAnswerKey = "HeadlessRateAnswer";

    static constexpr double RepeatSeconds = 2.0;

    HeadlessNativeDialogs(Engine::ILogger& logger, Engine::IDeviceSettings& settings, Engine::MainThreadQueue& queue,
                          std::function<double()> clock = {});

    void ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                     std::function<void()> onClosed) override;
    void ShowYesNo(const std::string& title, const std::string& message, const std::string& yes,
                   const std::string& no, std::function<void(bool yes)> onAnswer) override;
    void ShowRateApp(const std::string& title, const std::string& message,
                     std::function<void(RateAppAnswer)> onAnswer) override;

    // Showings answered without a log line because they repeated the dialog before them.
    long RepeatsNotLogged() const { return repeatsNotLogged; }

private:
    // Whether this showing gets a log line (false: a repeat of the last dialog).
    bool IsNew(const std::string& dialog);

    Engine::ILogger& logger;
    Engine::IDeviceSettings& settings;
    Engine::MainThreadQueue& queue;
    std::function<double()> clock;
    std::string lastDialog;
    double lastShown = 0;
    long repeatsNotLogged = 0;
};

}  // namespace Platform
