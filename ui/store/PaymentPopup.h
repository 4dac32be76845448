// PaymentPopup: the confirmation of paying one currency for another — a title, the gain
// ("X 1 500") and the price tag. Pressing the tag runs the handler once and closes; the close
// control closes without paying. Opened by DisplayPaymentPopup (StorePopups).
//
// Main thread; on the root of its panel (BuildPaymentPopup), which it activates and deactivates.
#pragma once

#include <functional>
#include <string>

#include "economy/store/CurrencyType.h"
#include "engine/core/Component.h"

namespace Engine::UI {
class Text;
}
namespace UI {
class UtilityButton;
}

namespace UI::Detail {

class PriceTag;

class PaymentPopup final : public Engine::Component {
public:
    Engine::UI::Text* titleText = nullptr;
    Engine::UI::Text* currencyGain = nullptr;
    PriceTag* priceTag = nullptr;
    UtilityButton* closeButton = nullptr;

    void InitializePopup(Economy::CurrencyType currencyType, const std::string& title, int price, int goldReward,
                         std::function<void()> handler);
    void Close();
    bool IsOpen() const;

protected:
    void Awake() override;

private:
    void Confirm();
    std::function<void()> TransactionConfirmedHandler;
    bool listening = false;
};

}  // namespace UI::Detail
