#include "platform/HeadlessNativeDialogs.h"

#include "engine/core/IDeviceSettings.h"
#include "engine/core/ILogger.h"
#include "engine/core/MainThreadQueue.h"

namespace Platform {

HeadlessNativeDialogs::HeadlessNativeDialogs(Engine::ILogger& logger, Engine::IDeviceSettings& settings,
                                             Engine::MainThreadQueue& queue)
    : logger(logger), settings(settings), queue(queue) {}

void HeadlessNativeDialogs::ShowMessage(const std::string& title, const std::string& message,
                                        const std::string& button, std::function<void()> onClosed) {
    logger.Log("Dialog \"{}\": {} [{}]", title, message, button);
    if (onClosed) queue.Post(std::move(onClosed));
}

void HeadlessNativeDialogs::ShowYesNo(const std::string& title, const std::string& message, const std::string& yes,
                                      const std::string& no, std::function<void(bool)> onAnswer) {
    bool answer = settings.GetInt(AnswerKey, 1) != 0;
    logger.Log("Dialog \"{}\": {} [{}/{}] answered {}", title, message, yes, no, answer ? yes : no);
    if (onAnswer) queue.Post([onAnswer = std::move(onAnswer), answer] { onAnswer(answer); });
}

void HeadlessNativeDialogs::ShowRateApp(const std::string& title, const std::string& message,
                                        std::function<void(RateAppAnswer)> onAnswer) {
    int value = settings.GetInt(RateAnswerKey, static_cast<int>(RateAppAnswer::Remind));
    RateAppAnswer answer = value >= 0 && value <= 2 ? static_cast<RateAppAnswer>(value) : RateAppAnswer::Remind;
    static constexpr const char* Names[] = {"rate", "remind", "decline"};
    logger.Log("Rate dialog \"{}\": {} answered {}", title, message, Names[static_cast<int>(answer)]);
    if (onAnswer) queue.Post([onAnswer = std::move(onAnswer), answer] { onAnswer(answer); });
}

}  // namespace Platform
