// GatePaymentPopup: the gate screen's question before it spends rubies — "Speed up this demon
// for N rubies?" with the gold the acceleration pays — confirmed or cancelled by the player.
// Confirming closes the popup and runs the answer once; cancelling (or asking again) drops it.
//
// A dimmed panel inside the gate screen (it takes every touch behind it), built by the gate
// screen's builder, which sets the parts. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace Engine::UI {
class Text;
}
namespace Localization {
class LocalizationText;
}

namespace UI {
class UtilityButton;
}

namespace UI::Gate {

class GatePaymentPopup final : public Engine::Component {
public:
    static constexpr const char* PromptKey = "msg_speedUpDemon";

    Localization::LocalizationText* prompt = nullptr;
    Engine::UI::Text* goldText = nullptr;
    UtilityButton* confirmButton = nullptr;
    UtilityButton* cancelButton = nullptr;

    void Ask(int64_t rubies, int64_t gold, std::function<void()> onConfirmed);
    void Confirm();
    void Cancel();
    bool IsOpen() const;
    int64_t AskedRubies() const { return rubies; }

protected:
    void Awake() override;

private:
    std::function<void()> pending;
    int64_t rubies = 0;
};

}  // namespace UI::Gate
