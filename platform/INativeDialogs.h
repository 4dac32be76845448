// INativeDialogs: the phone's own dialogs — a message with one button, a yes/no question and
// the rate-the-app dialog.
//
// Main thread only. Each answer arrives later through its callback on the main thread, never
// inside the call. RecordingNativeDialogs is the fake: it keeps what was asked and answers when
// the test says so.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

enum class RateAppAnswer { Rate = 0, Remind = 1, Decline = 2 };

class INativeDialogs {
public:
    virtual ~INativeDialogs() = default;
    virtual void ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                             std::function<void()> onClosed) = 0;
    virtual void ShowYesNo(const std::string& title, const std::string& message, const std::string& yes,
                           const std::string& no, std::function<void(bool yes)> onAnswer) = 0;
    virtual void ShowRateApp(const std::string& title, const std::string& message,
                             std::function<void(RateAppAnswer)> onAnswer) = 0;
};

class RecordingNativeDialogs final : public INativeDialogs {
public:
    struct Shown {
        std::string Kind;  // "message", "yesno", "rate"
        std::string Title;
        std::string Message;
    };

    void ShowMessage(const std::string& title, const std::string& message, const std::string&,
                     std::function<void()> onClosed) override {
        shown.push_back({"message", title, message});
        pending.push_back([onClosed = std::move(onClosed)](int) { if (onClosed) onClosed(); });
    }
    void ShowYesNo(const std::string& title, const std::string& message, const std::string&, const std::string&,
                   std::function<void(bool)> onAnswer) override {
        shown.push_back({"yesno", title, message});
        pending.push_back([onAnswer = std::move(onAnswer)](int answer) { if (onAnswer) onAnswer(answer != 0); });
    }
    void ShowRateApp(const std::string& title, const std::string& message,
                     std::function<void(RateAppAnswer)> onAnswer) override {
        shown.push_back({"rate", title, message});
        pending.push_back([onAnswer = std::move(onAnswer)](int answer) {
            if (onAnswer) onAnswer(static_cast<RateAppAnswer>(answer));
        });
    }

    const std::vector<Shown>& ShownDialogs() const { return shown; }
    // Answers the oldest open dialog (1 yes / 0 no; a RateAppAnswer value for the rate dialog).
    bool AnswerOldest(int answer) {
        if (pending.empty()) return false;
        auto answerIt = std::move(pending.front());
        pending.erase(pending.begin());
        answerIt(answer);
        return true;
    }

private:
    std::vector<Shown> shown;
    std::vector<std::function<void(int)>> pending;
};

}  // namespace Platform
