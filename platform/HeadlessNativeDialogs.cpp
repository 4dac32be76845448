/*
 * Each Show method formats one line, lets IsNew decide whether to log it, and posts the callback
 * either way. The settings are read at every showing, so a changed answer applies from the next
 * dialog. The formatted line also serves as the dialog's identity, shared by all three kinds.
 */
#include "platform/HeadlessNativeDialogs.h"

#include <fmt/core.h>

#include "engine/core/IDeviceSettings.h"
#include "engine/core/ILogger.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"

namespace Platform {

HeadlessNativeDialogs::HeadlessNativeDialogs(Engine::ILogger& logger, Engine::IDeviceSettings& settings,
                                             Engine::MainThreadQueue& queue, std::function<double()> clock)
    : logger(logger), settings(settings), queue(queue), clock(std::move(clock)) {
    // The parameter hides the member and has already been moved from, hence the explicit this.
    if (!this->clock) this->clock = [] { return Engine::Time::RealtimeSinceStartup(); };
}

// Repeats also refresh lastShown, so the window slides: showings at 0, 1.5 and 3.0 s log once, and
// one at 5.5 s logs again. Only the last line is remembered, so two alternating dialogs are both
// logged each time.
bool HeadlessNativeDialogs::IsNew(const std::string& dialog) {
    const double now = clock();
    const bool repeat = dialog == lastDialog && now - lastShown <= RepeatSeconds;
    lastDialog = dialog;
    lastShown = now;
    if (repeat) ++repeatsNotLogged;
    return !repeat;
}

void HeadlessNativeDialogs::ShowMessage(const std::string& title, const std::string& message,
                                        const std::string& button, std::function<void()> onClosed) {
    const std::string line = fmt::format("Dialog \"{}\": {} [{}]", title, message, button);
    if (IsNew(line)) logger.Log(line);
    if (onClosed) queue.Post(std::move(onClosed));
}

void HeadlessNativeDialogs::ShowYesNo(const std::string& title, const std::string& message, const std::string& yes,
                                      const std::string& no, std::function<void(bool)> onAnswer) {
    bool answer = settings.GetInt(AnswerKey, 1) != 0;
    // Including the answer makes a changed setting a new line, logged even inside the repeat
    // window.
    const std::string line =
        fmt::format("Dialog \"{}\": {} [{}/{}] answered {}", title, message, yes, no, answer ? yes : no);
    if (IsNew(line)) logger.Log(line);
    if (onAnswer) queue.Post([onAnswer = std::move(onAnswer), answer] { onAnswer(answer); });
}

void HeadlessNativeDialogs::ShowRateApp(const std::string& title, const std::string& message,
                                        std::function<void(RateAppAnswer)> onAnswer) {
    int value = settings.GetInt(RateAnswerKey, static_cast<int>(RateAppAnswer::Remind));
    // Values outside 0 to 2, such as 7 or -1, become Remind, which keeps the index into Names in
    // bounds; Names must follow the enum's order.
    RateAppAnswer answer = value >= 0 && value <= 2 ? static_cast<RateAppAnswer>(value) : RateAppAnswer::Remind;
    static constexpr const char* Names[] = {"rate", "remind", "decline"};
    const std::string line =
        fmt::format("Rate dialog \"{}\": {} answered {}", title, message, Names[static_cast<int>(answer)]);
    if (IsNew(line)) logger.Log(line);
    if (onAnswer) queue.Post([onAnswer = std::move(onAnswer), answer] { onAnswer(answer); });
}

}  // namespace Platform
