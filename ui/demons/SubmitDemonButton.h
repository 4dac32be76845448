// SubmitDemonButton: "summon this demon" on the demon card of the selection screen; a press
// raises OnDemonSubmited with the card it was set up with. Main thread.
#pragma once

#include "engine/core/Event.h"
#include "ui/screens/UIButtonBase.h"

namespace Gameplay {
struct DemonCard;
}

namespace UI {

class SubmitDemonButton final : public UIButtonBase {
public:
    Utility::Event<Gameplay::DemonCard*> OnDemonSubmited;

    void SetUpButton(Gameplay::DemonCard* card) { targetDemon = card; }
    Gameplay::DemonCard* TargetDemon() const { return targetDemon; }

protected:
    void OnSubmit() override {
        if (targetDemon != nullptr) OnDemonSubmited.Raise(targetDemon);
    }

private:
    Gameplay::DemonCard* targetDemon = nullptr;
};

}  // namespace UI
