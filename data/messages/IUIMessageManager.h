// IUIMessageManager: the game services' view of the popup manager — plain and error messages,
// the info popup, the input lock, the debug log and the stackable messages. The screens' manager
// implements it with panels; HeadlessUIMessageManager implements it with log lines.
//
// Main thread only. Every call returns at once; nothing here waits for the player. The product,
// payment and level-up popups belong to the screens and are not part of this view.
#pragma once

#include <string>

#include "gameplay/clock/IStackableMessages.h"

namespace InGameData {

class IUIMessageManager : public Gameplay::IStackableMessages {
public:
    // `message` may be a localization key or a finished text; a key that resolves is shown
    // localized. `exitPanelActive`: the player can dismiss it.
    virtual void DisplayMessage(const std::string& message, bool exitPanelActive) = 0;
    // `localizationMode`: `message` is a localization key; otherwise the text to show.
    virtual void DisplayErrorMessage(const std::string& message, bool localizationMode) = 0;
    // Both arguments are localization keys.
    virtual void DisplayInfoPopup(const std::string& title, const std::string& description) = 0;
    // Blocks the screen's controls while a backend operation runs; HideMessage ends it.
    virtual void LockScreenButtons() = 0;
    // Hides the message popup and the input lock.
    virtual void HideMessage() = 0;
    // Kept only while the debug log is enabled.
    virtual void DebugLog(const std::string& message, bool isError) = 0;
};

}  // namespace InGameData
