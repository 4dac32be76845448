// StoreDealsCountdown: the store's "New deals in …" line, as Economy::DailyDealsCountdown words
// it (to the game clock's next midnight, then "New deals now!"), rewritten only when the
// minute it shows changes: the line stands on screen while the daily deals are open, and a
// text rewritten every frame would allocate every frame.
//
// Main thread; on the text element, next to its LocalizationText (without one it draws
// nothing). The midnight is fixed when it starts, as the economy's countdown fixes it. A line
// someone else rewrote (its LocalizationText puts its bare key back on enabling and when the
// language's texts arrive) is written again at once: the shown text is compared each frame, which
// costs a string comparison and no allocation.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

namespace Engine::UI {
class Text;
}
namespace Localization {
class LocalizationText;
}

namespace UI::Detail {

class StoreDealsCountdown final : public Engine::Component {
public:
    Utility::DateTime Midnight() const { return midnight; }
    // Counts to the midnight after `now` (Start does this with the game clock).
    void Begin(Utility::DateTime now);
    // Shows the text of `now` (the economy's rule); whether it had to be written.
    bool Refresh(Utility::DateTime now);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    Utility::DateTime midnight;
    Localization::LocalizationText* text = nullptr;
    Engine::UI::Text* widget = nullptr;
    int64_t shownMinute = INT64_MIN;
    std::string written;
};

}  // namespace UI::Detail
