// UIGoHCard: the gate screen as the screen manager knows it — the gate it shows is set in the
// frame of the request (SetGoHCard), the screen change follows a frame later. The gate's
// panels are the gate screen's content. Main thread only.
#pragma once

#include "ui/screens/UIScreen.h"

namespace Gameplay::Detail {
class GoH;
}

namespace UI {

class UIGoHCard : public UIScreen {
public:
    virtual void SetGoHCard(Gameplay::Detail::GoH* target) { gate = target; }
    Gameplay::Detail::GoH* CurrentGoH() const { return gate; }

private:
    Gameplay::Detail::GoH* gate = nullptr;
};

}  // namespace UI
