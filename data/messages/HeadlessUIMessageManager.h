// HeadlessUIMessageManager: the popup manager of a game without screens. Every message becomes a
// log line ("Message: …", "Error message: …"), the last ones are kept for the program's status
// and for tests, and the stackable messages are polled every frame exactly as the screens'
// manager does: each stays "shown" until its condition holds.
//
// A component of the main scene; main thread only. Register it in the scene container under
// IUIMessageManager and Gameplay::IStackableMessages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/messages/IUIMessageManager.h"
#include "engine/core/Component.h"

namespace Engine {
class ILogger;
}

namespace InGameData {

class HeadlessUIMessageManager final : public Engine::Component, public IUIMessageManager {
public:
    enum class ShownKind { Message, Error, Info, Debug, Stackable };
    struct Shown {
        ShownKind Kind = ShownKind::Message;
        std::string Text;
        bool IsKey = false;
    };

    // Lines go to `logger` when set, else to the engine log.
    void SetLogger(Engine::ILogger* value) { logger = value; }
    void SetDebugEnabled(bool value) { debugEnabled = value; }

    void DisplayMessage(const std::string& message, bool exitPanelActive) override;
    void DisplayErrorMessage(const std::string& message, bool localizationMode) override;
    void DisplayInfoPopup(const std::string& title, const std::string& description) override;
    void LockScreenButtons() override;
    void HideMessage() override;
    void DebugLog(const std::string& message, bool isError) override;
    void AddStackableMessage(std::string message, std::function<bool()> isFinished) override;

    // Everything shown so far, oldest first.
    const std::vector<Shown>& History() const { return history; }
    // The text of the stackable messages still pending, each followed by "\n"; empty when none.
    const std::string& StackableText() const { return stackableText; }
    bool IsLocked() const { return locked; }
    bool IsMessageShown() const { return messageShown; }

    void Update() override;

private:
    struct Pending {
        std::string Message;
        std::function<bool()> IsFinished;
    };
    void Record(ShownKind kind, const std::string& text, bool isKey, const char* prefix);
    void DisplayStackable();

    Engine::ILogger* logger = nullptr;
    bool debugEnabled = false;
    bool locked = false;
    bool messageShown = false;
    std::vector<Shown> history;
    std::vector<Pending> pending;
    std::string stackableText;
};

}  // namespace InGameData
