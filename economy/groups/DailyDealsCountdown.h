// DailyDealsCountdown: the store screen's text of the time left until the daily deals change
// (the next midnight of the game clock).
//
// A component on the text element, next to its LocalizationText; main thread. `midnight` is
// fixed when it starts; once it has passed the text says the deals are new until the component
// is started again (the store screen is rebuilt). Without a LocalizationText on its object it
// draws nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

namespace Localization {
class LocalizationText;
}

namespace Economy {

class DailyDealsCountdown : public Engine::Component {
public:
    static constexpr const char* NewDealsInKey = "store_newDealsIn";
    static constexpr const char* DealsNowKey = "store_dealsNow";

    // What the element shows: a key and its arguments (none for DealsNowKey).
    struct Text {
        std::string key;
        std::vector<std::string> args;
        bool operator==(const Text&) const = default;
    };

    // The rule, for `now` before or after `midnight`: hours "2h", minutes " 5m" (the blank stays
    // without hours), both "2h 5m"; under a minute left, or past midnight, the deals-now key.
    static Text CountdownText(Utility::DateTime midnight, Utility::DateTime now);
    // The same text resolved through the process-wide localization.
    static std::string LocalizedCountdownText(Utility::DateTime midnight, Utility::DateTime now);
    // The game-clock day after `now`'s, at 00:00.
    static Utility::DateTime NextMidnight(Utility::DateTime now) { return now.Date().AddDays(1); }

    Utility::DateTime Midnight() const { return midnight; }

protected:
    void Start() override;
    void Update() override;

private:
    Utility::DateTime midnight;
    Localization::LocalizationText* countDownTextLoc = nullptr;
};

}  // namespace Economy
