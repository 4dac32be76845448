/*
 * Shows each dialog as a blocking SDL message box and hands the answer to the main-thread queue
 * instead of calling back directly. The three dialog methods build matching arrays of labels and
 * ids for Show, whose negative result sends the dialog to the headless member. The callback is
 * moved only after that result is known, so just one of the two paths receives it.
 */
#include "platform/sdl/SdlNativeDialogs.h"

#include <SDL.h>

#include <vector>

#include "engine/core/ILogger.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/sdl/SdlDriver.h"

namespace Platform {

SdlNativeDialogs::SdlNativeDialogs(Engine::SdlDriver& driver, Engine::ILogger& logger,
                                   Engine::IDeviceSettings& settings, Engine::MainThreadQueue& queue)
    : driver(driver), logger(logger), queue(queue), headless(logger, settings, queue) {}

bool SdlNativeDialogs::ShowsMessageBoxes() const {
    // The failed flag is not reset here, so after one refused box the later dialogs go straight to
    // the headless path.
    return !failed && driver.IsOpen() && !driver.Settings().Offscreen();
}

// Needs at least one button, and ids of 0 or more, because negative results are reserved for "no
// box" and "closed without a button".
int SdlNativeDialogs::Show(const std::string& title, const std::string& message, const std::string* buttons,
                           const int* ids, int count) {
    if (!ShowsMessageBoxes()) return -1;
    std::vector<SDL_MessageBoxButtonData> data;
    for (int i = 0; i < count; ++i) {
        Uint32 flags = 0;
        // The first button answers Return and the last answers Escape; a lone button gets both
        // flags.
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == count - 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // SDL receives bare pointers into the caller's strings, so the array must live until the
        // box closes.
        data.push_back({flags, ids[i], buttons[i].c_str()});
    }
    const SDL_MessageBoxData box{
        SDL_MESSAGEBOX_INFORMATION, driver.Window(), title.c_str(), message.c_str(), count, data.data(), nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        logger.LogWarning("dialogs: cannot show a message box (" + std::string(SDL_GetError()) +
                          "); answering dialogs as a headless run does");
        failed = true;
        return -1;
    }
    // Closing the box without a button is its last (escape) button.
    return pressed >= 0 ? pressed : ids[count - 1];
}

void SdlNativeDialogs::ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                                   std::function<void()> onClosed) {
    const std::string buttons[] = {button};
    const int ids[] = {0};
    if (Show(title, message, buttons, ids, 1) < 0) {
        headless.ShowMessage(title, message, button, std::move(onClosed));
        return;
    }
    if (onClosed) queue.Post(std::move(onClosed));
}

void SdlNativeDialogs::ShowYesNo(const std::string& title, const std::string& message, const std::string& yes,
                                 const std::string& no, std::function<void(bool)> onAnswer) {
    const std::string buttons[] = {yes, no};
    // The ids run opposite to the positions: yes is 1 and no is 0, so Escape or closing the box
    // answers false.
    const int ids[] = {1, 0};
    const int pressed = Show(title, message, buttons, ids, 2);
    if (pressed < 0) {
        headless.ShowYesNo(title, message, yes, no, std::move(onAnswer));
        return;
    }
    if (onAnswer) queue.Post([onAnswer = std::move(onAnswer), yesPressed = pressed == 1] { onAnswer(yesPressed); });
}

void SdlNativeDialogs::ShowRateApp(const std::string& title, const std::string& message,
                                   std::function<void(RateAppAnswer)> onAnswer) {
    const std::string buttons[] = {"Rate now", "Remind me later", "No, thanks"};
    // The enum values serve as button ids, so the pressed id casts straight back to an answer.
    // Closing the box yields Decline, the last entry.
    const int ids[] = {static_cast<int>(RateAppAnswer::Rate), static_cast<int>(RateAppAnswer::Remind),
                       static_cast<int>(RateAppAnswer::Decline)};
    const int pressed = Show(title, message, buttons, ids, 3);
    if (pressed < 0) {
        headless.ShowRateApp(title, message, std::move(onAnswer));
        return;
    }
    if (onAnswer)
        queue.Post(
            [onAnswer = std::move(onAnswer), answer = static_cast<RateAppAnswer>(pressed)] { onAnswer(answer); });
}

}  // namespace Platform
