/*
 * Shows message, yes/no and rate-app dialogs through the web page. Each kind wraps its own
 * callback in one that takes a button index and passes it to Show, which stores it in open under a
 * fresh id and sends the texts to the page. Answer later finds the entry by that id, removes it
 * and posts the callback to the queue.
 */
#include "web/WebNativeDialogs.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/MainThreadQueue.h"

namespace UmbrakWeb {

WebNativeDialogs::WebNativeDialogs(Engine::MainThreadQueue& queue) : queue(queue) {}

// Invalid UTF-8 in the texts is replaced during the JSON dump instead of raising an exception.
void WebNativeDialogs::Show(const std::string& title, const std::string& message,
                            const std::vector<std::string>& buttons, std::function<void(int)> onAnswer) {
    const int id = nextId++;
    // Stored before the page is called, so even an answer given from within umbrakDialog finds its
    // entry.
    open[id] = OpenDialog{buttons.size(), std::move(onAnswer)};
    // The texts travel as JSON: any quote or line break in them stays text.
    const std::string dialog = nlohmann::json{{"id", id}, {"title", title}, {"message", message}, {"buttons", buttons}}
                                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EM_ASM({ if (Module.umbrakDialog) Module.umbrakDialog(JSON.parse(UTF8ToString($0))); }, dialog.c_str());
}

bool WebNativeDialogs::Answer(int id, int button) {
    const auto it = open.find(id);
    // With two buttons, 0 and 1 are accepted; -1 or 2 returns false and the dialog stays open.
    if (it == open.end() || button < 0 || static_cast<std::size_t>(button) >= it->second.Buttons) return false;
    // Moved out first, because erase destroys the entry. With the entry gone, a second answer to
    // the same id returns false, so the callback is posted at most once.
    auto onAnswer = std::move(it->second.OnAnswer);
    open.erase(it);
    if (onAnswer) queue.Post([onAnswer = std::move(onAnswer), button] { onAnswer(button); });
    return true;
}

void WebNativeDialogs::ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                                   std::function<void()> onClosed) {
    Show(title, message, {button}, [onClosed = std::move(onClosed)](int) {
        if (onClosed) onClosed();
    });
}

void WebNativeDialogs::ShowYesNo(const std::string& title, const std::string& message, const std::string& yes,
                                 const std::string& no, std::function<void(bool)> onAnswer) {
    // The yes button is listed first, so index 0 becomes true and 1 false.
    Show(title, message, {yes, no}, [onAnswer = std::move(onAnswer)](int button) {
        if (onAnswer) onAnswer(button == 0);
    });
}

void WebNativeDialogs::ShowRateApp(const std::string& title, const std::string& message,
                                   std::function<void(Platform::RateAppAnswer)> onAnswer) {
    // The same buttons, in the same order, as the desktop's message box.
    Show(title, message, {"Rate now", "Remind me later", "No, thanks"}, [onAnswer = std::move(onAnswer)](int button) {
        // The index is cast directly, so the button order above must follow the values of
        // RateAppAnswer.
        if (onAnswer) onAnswer(static_cast<Platform::RateAppAnswer>(button));
    });
}

}  // namespace UmbrakWeb
