/*
 * Carries a typed line from the input field to the cheat manager and puts the manager's output
 * back on the panel. A non-empty submit and a cancel both end in Refresh; a pointer left null
 * skips the step that needs it.
 */
#include "ui/debug/CheatInterface.h"

#include <string_view>

#include "cheats/CheatManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace UI {

std::string CheatInterface::Shown(const std::string& output) {
    std::string out = output;
    // The search restarts from the front after each erase, so another copy of the same tag, formed
    // when the text around an erased one closes up, goes too.
    for (const std::string_view tag : {std::string_view("<i>"), std::string_view("</i>")})
        for (std::size_t at = out.find(tag); at != std::string::npos; at = out.find(tag)) out.erase(at, tag.size());
    return out;
}

void CheatInterface::Start() {
    Refresh();
}

void CheatInterface::SubmitCheat() {
    if (cheatManager == nullptr || cheatInput == nullptr) return;
    const std::string line = cheatInput->GetText();
    if (line.empty()) return;
    // Cleared first: clearing raises the field's events, and the line must be sent only once.
    cheatInput->SetText("");
    cheatManager->DoCheat(line);
    Refresh();
}

void CheatInterface::Cancel() {
    if (cheatManager != nullptr) cheatManager->Cancel();
    if (cheatInput != nullptr) cheatInput->SetText("");
    Refresh();
}

void CheatInterface::Refresh() {
    if (answerText != nullptr && cheatManager != nullptr) answerText->SetText(Shown(cheatManager->CheatOutput()));
}

}  // namespace UI
