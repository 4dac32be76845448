// IVisualLeaderboard: the view that shows one board at a time.
//
// Main thread only. SetData replaces whatever was shown; Clear shows nothing.
#pragma once

#include <string>

#include "accounts/leaderboards/Leaderboard.h"

namespace Accounts {

class IVisualLeaderboard {
public:
    virtual ~IVisualLeaderboard() = default;
    virtual void SetData(const Leaderboard& leaderboard) = 0;
    virtual void Clear() = 0;
    // A short description for the logs.
    virtual std::string Describe() const = 0;
};

}  // namespace Accounts
