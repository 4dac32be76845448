/*
 * Turns popup requests into log lines and history entries, and polls messages that last until a
 * condition holds. The display calls go through Record, which writes to the injected logger or,
 * without one, to the engine log. Stackable requests wait in pending; DisplayStackable drops the
 * finished ones and joins the rest into one text, recorded only when it differs from the text last
 * shown.
 */
#include "data/messages/HeadlessUIMessageManager.h"

#include <fmt/core.h>

#include "engine/core/EngineLog.h"
#include "engine/core/ILogger.h"

namespace InGameData {

void HeadlessUIMessageManager::Record(ShownKind kind, const std::string& text, bool isKey, const char* prefix) {
    history.push_back({kind, text, isKey});
    std::string line = fmt::format("{}{}{}", prefix, text, isKey ? " (key)" : "");
    Engine::LogLevel level = kind == ShownKind::Error ? Engine::LogLevel::Warning : Engine::LogLevel::Info;
    if (logger != nullptr) {
        logger->Write(level, line);
    } else {
        Engine::EngineLog::Write(level, line);
    }
}

void HeadlessUIMessageManager::DisplayMessage(const std::string& message, bool) {
    messageShown = true;
    Record(ShownKind::Message, message, false, "Message: ");
}

void HeadlessUIMessageManager::DisplayErrorMessage(const std::string& message, bool localizationMode) {
    Record(ShownKind::Error, message, localizationMode, "Error message: ");
}

void HeadlessUIMessageManager::DisplayInfoPopup(const std::string& title, const std::string& description) {
    Record(ShownKind::Info, title + " / " + description, true, "Info: ");
}

void HeadlessUIMessageManager::LockScreenButtons() { locked = true; }

void HeadlessUIMessageManager::HideMessage() {
    locked = false;
    messageShown = false;
}

void HeadlessUIMessageManager::DebugLog(const std::string& message, bool isError) {
    // Tested before Record, so a suppressed line reaches neither the log nor the history.
    if (!debugEnabled) return;
    Record(ShownKind::Debug, isError ? "error: " + message : message, false, "Debug: ");
}

void HeadlessUIMessageManager::AddStackableMessage(std::string message, std::function<bool()> isFinished) {
    pending.push_back({std::move(message), std::move(isFinished)});
    DisplayStackable();
}

void HeadlessUIMessageManager::Update() {
    if (pending.empty()) return;
    for (size_t i = 0; i < pending.size();) {
        Pending& request = pending[i];
        // A request without a condition counts as finished. The emptiness test must come first,
        // because calling an empty std::function throws.
        if (!request.IsFinished || request.IsFinished()) {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
        DisplayStackable();
    }
}

void HeadlessUIMessageManager::DisplayStackable() {
    std::string text;
    for (size_t i = 0; i < pending.size();) {
        if (!pending[i].IsFinished || pending[i].IsFinished()) {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Even an empty message adds its newline, so text is empty only when nothing is pending.
        // Requests "A" and "B" give "A\nB\n", which is recorded below without the final newline.
        text += pending[i].Message + "\n";
        ++i;
    }
    if (text.empty()) {
        // Hides only on the change from shown to none, so adding an already finished request does
        // not dismiss a plain message. HideMessage also ends the button lock.
        if (!stackableText.empty()) HideMessage();
        stackableText.clear();
        return;
    }
    if (text != stackableText) Record(ShownKind::Stackable, text.substr(0, text.size() - 1), false, "Message: ");
    stackableText = std::move(text);
    messageShown = true;
}

}  // namespace InGameData
