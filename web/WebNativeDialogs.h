// WebNativeDialogs: the phone's own dialogs in the browser. The page draws each one over the
// canvas (web/shell/index.html) with the title, message and buttons a desktop message box
// would show, and answers with the pressed button through umbrak_web_dialog_answer.
//
// Unlike a desktop message box the dialog does not hold the game: frames go on behind it (the
// page keeps touches away from the canvas while one is open), and the answer is posted to the
// main-thread queue, arriving on a later drain as every dialog's does. Several dialogs wait in
// the page one behind the other. Main thread only; the queue outlives this object.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/INativeDialogs.h"

namespace Engine {
class MainThreadQueue;
}

namespace UmbrakWeb {

class WebNativeDialogs final : public Platform::INativeDialogs {
public:
    explicit WebNativeDialogs(Engine::MainThreadQueue& queue);

    void ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                     std::function<void()> onClosed) override;
    void ShowYesNo(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
                   std::function<void(bool yes)> onAnswer) override;
    void ShowRateApp(const std::string& title, const std::string& message,
                     std::function<void(Platform::RateAppAnswer)> onAnswer) override;

    // The page's answer to dialog `id`: the index of the pressed button among those shown.
    // False (nothing happens) for a dialog that is not open or a button it does not have.
    bool Answer(int id, int button);
    // Dialogs shown and not answered yet.
    std::size_t OpenCount() const { return open.size(); }

private:
    struct OpenDialog {
        std::size_t Buttons = 0;
        std::function<void(int)> OnAnswer;
    };
    void Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              std::function<void(int)> onAnswer);

    Engine::MainThreadQueue& queue;
    std::map<int, OpenDialog> open;
    int nextId = 1;
};

}  // namespace UmbrakWeb
