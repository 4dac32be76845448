// SdlNativeDialogs: the phone's and desktop's own dialogs as SDL message boxes.
//
// A message box is modal: the call returns once it is answered, and the answer is posted to the
// main-thread queue, so it arrives on a later drain as every dialog's does. Message boxes need a
// display: in an offscreen run (or when SDL cannot show one) each dialog is answered as the
// headless dialogs answer it (logged, answered from the device settings).
// Main thread only; the driver, logger, settings and queue outlive this object.
#pragma once

#include "platform/HeadlessNativeDialogs.h"
#include "platform/INativeDialogs.h"

namespace Engine {
class SdlDriver;
}

namespace Platform {

class SdlNativeDialogs final : public INativeDialogs {
public:
    SdlNativeDialogs(Engine::SdlDriver& driver, Engine::ILogger& logger, Engine::IDeviceSettings& settings,
                     Engine::MainThreadQueue& queue);

    void ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                     std::function<void()> onClosed) override;
    void ShowYesNo(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
                   std::function<void(bool yes)> onAnswer) override;
    void ShowRateApp(const std::string& title, const std::string& message,
                     std::function<void(RateAppAnswer)> onAnswer) override;

    // Whether dialogs are shown (a window with a display) or answered headless.
    bool ShowsMessageBoxes() const;

private:
    // The pressed button's id, or -1 when no box could be shown.
    int Show(const std::string& title, const std::string& message, const std::string* buttons, const int* ids,
             int count);

    Engine::SdlDriver& driver;
    Engine::ILogger& logger;
    Engine::MainThreadQueue& queue;
    HeadlessNativeDialogs headless;
    bool failed = false;
};

}  // namespace Platform
