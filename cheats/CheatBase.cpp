/*
 * Clears the pending question before telling listeners the command has ended.
 */
#include "cheats/CheatBase.h"

namespace Cheats {

void CheatBase::RaiseFinished(const std::string& message) {
    pendingRequest = nullptr;
    OnFinished.Raise(message);
}

}  // namespace Cheats
