// IStackableMessages: the message manager's queue of messages that stay on screen until their
// sender's condition holds.
//
// The message manager implements it (and is registered under this type in the scene container,
// in addition to its own type). It polls `isFinished` on the main thread, at least once per
// frame, and removes the message once it returns true (at once, if it is already true).
// Main thread only.
#pragma once

#include <functional>
#include <string>

namespace Gameplay {

class IStackableMessages {
public:
    virtual ~IStackableMessages() = default;

    virtual void AddStackableMessage(std::string message, std::function<bool()> isFinished) = 0;
};

}  // namespace Gameplay
