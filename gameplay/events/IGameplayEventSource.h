// IGameplayEventSource: what the event hub needs from the data manager: the gates and demon
// cards of the current load to connect to, and a way to request a save.
//
// Implemented by the data manager (or a program's own wiring); main thread. The lists change
// only at a load (or when the tutorial adds its gate); call InitializeEvents again then.
#pragma once

#include <vector>

#include "gameplay/demons/DemonCardData.h"

namespace Gameplay::Detail {
class GoH;
}

namespace Gameplay {

class IGameplayEventSource {
public:
    virtual ~IGameplayEventSource() = default;
    virtual const std::vector<Detail::GoH*>& GatesOfHell() const = 0;
    virtual InGameData::DemonCardData& DemonCardsData() = 0;
    virtual void RequestSave() = 0;
};

}  // namespace Gameplay
