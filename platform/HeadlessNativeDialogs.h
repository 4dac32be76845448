// HeadlessNativeDialogs: dialogs with nobody to see them (headless runs, bots, desktop builds
// without a window toolkit) — each one is logged and answered from a device setting.
//
// "HeadlessDialogAnswer": 1 (default) answers yes, 0 answers no. "HeadlessRateAnswer": a
// RateAppAnswer value, Remind by default. Answers are posted to the main-thread queue, so they
// arrive on a later drain like a real dialog's. Main thread only; the logger, settings and
// queue outlive this object.
#pragma once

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

    HeadlessNativeDialogs(Engine::ILogger& logger, Engine::IDeviceSettings& settings, Engine::MainThreadQueue& queue);

    void ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                     std::function<void()> onClosed) override;
    void ShowYesNo(const std::string& title, const std::string& message, const std::string& yes,
                   const std::string& no, std::function<void(bool yes)> onAnswer) override;
    void ShowRateApp(const std::string& title, const std::string& message,
                     std::function<void(RateAppAnswer)> onAnswer) override;

private:
    Engine::ILogger& logger;
    Engine::IDeviceSettings& settings;
    Engine::MainThreadQueue& queue;
};

}  // namespace Platform
