// IRequestManager: asks the player to pick a demon. The screen manager implements it by opening
// the demon selection screen, which later calls back with the chosen card, or with nullptr when
// it is closed without a choice.
//
// MakeRequest<T> is the one generic entry point: only DemonCard requests are answered; a request
// for any other type is ignored and its callback never called. Main thread only.
#pragma once

#include <functional>
#include <type_traits>

#include "ui/screens/RequestParameters.h"

namespace Gameplay {
struct DemonCard;
}

namespace UI {

class IRequestManager {
public:
    virtual ~IRequestManager() = default;

    template <typename T>
    void MakeRequest(std::function<void(T*)> callback, RequestParameters parameters) {
        if constexpr (std::is_same_v<T, Gameplay::DemonCard>) {
            RequestDemon(std::move(callback), std::move(parameters));
        }
    }

protected:
    virtual void RequestDemon(std::function<void(Gameplay::DemonCard*)> callback, RequestParameters parameters) = 0;
};

}  // namespace UI
