// CheatInterface: the test console's panel — a text field for the command or the answer, the
// console's answer above it, and the send and cancel buttons (bound to SubmitCheat and Cancel).
//
// Made by the debug overlay's builder; `cheatManager`, `cheatInput` and `answerText` are set
// there. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Cheats {
class CheatManager;
}
namespace Engine::UI {
class InputField;
class Text;
}  // namespace Engine::UI

namespace UI {

class CheatInterface final : public Engine::Component {
public:
    Cheats::CheatManager* cheatManager = nullptr;
    Engine::UI::InputField* cheatInput = nullptr;
    Engine::UI::Text* answerText = nullptr;

    void SubmitCheat();
    void Cancel();
    // Shows the manager's output (its italic markers dropped: the text draws in the muted colour).
    void Refresh();

    static std::string Shown(const std::string& output);

protected:
    void Start() override;
};

}  // namespace UI
