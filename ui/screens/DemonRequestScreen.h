// DemonRequestScreen: the screen that answers the screen manager's demon requests
// (MakeRequest<DemonCard>). The screen manager knows only this; the demon screens' library
// provides the one real screen (SelectDemonScreen), so the manager does not depend on it.
// Main thread only, like every screen.
#pragma once

#include <functional>

#include "ui/screens/RequestParameters.h"
#include "ui/screens/UIScreen.h"

namespace Gameplay {
struct DemonCard;
}

namespace UI {

class UIScreenManager;

class DemonRequestScreen : public UIScreen {
public:
    using DemonCallback = std::function<void(Gameplay::DemonCard*)>;

    virtual void SetScreenManager(UIScreenManager* manager) = 0;
    // Opens for a choice among the demons the parameters accept; `callback` gets the choice, or
    // null when the screen closes without one.
    virtual void Request(DemonCallback callback, RequestParameters parameters) = 0;
};

}  // namespace UI
