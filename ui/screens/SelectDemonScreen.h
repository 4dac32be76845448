// SelectDemonScreen: the demon selection screen as the screen manager knows it — it answers demon
// requests. Request shows the screen (through the screen manager) and keeps the callback; the
// choice answers it with a card; closing the screen without a choice answers it with nullptr,
// so every request is answered exactly once. The list of demons is the demons screens' content.
// Main thread only.
#pragma once

#include <functional>

#include "ui/screens/RequestParameters.h"
#include "ui/screens/UIScreen.h"

namespace Gameplay {
struct DemonCard;
}

namespace UI {

class UIScreenManager;

class SelectDemonScreen : public UIScreen {
public:
    using DemonCallback = std::function<void(Gameplay::DemonCard*)>;

    void SetScreenManager(UIScreenManager* manager) { screenManager = manager; }

    // A newer request answers the pending one with nullptr first.
    void Request(DemonCallback callback, RequestParameters parameters);
    // The player's choice: answers the pending request and goes back.
    void ChooseDemon(Gameplay::DemonCard* card);

    bool HasPendingRequest() const { return static_cast<bool>(pending); }
    const RequestParameters& Parameters() const { return parameters; }

    void Hide() override;
    void Close() override;

private:
    void Answer(Gameplay::DemonCard* card);

    UIScreenManager* screenManager = nullptr;
    DemonCallback pending;
    RequestParameters parameters;
};

}  // namespace UI
