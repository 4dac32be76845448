// PriceTag: the button that shows what an item costs and buys it — a currency icon with the
// price in the game's number format (thin-space grouping), or the platform store's localized
// price for a real-money item. Pressing it raises OnPriceTagSubmitted; what happens then is the
// owner's (a card buys, a popup confirms).
//
// Main thread; the widget pointers are set by its builder (BuildPriceTag) and live with it.
// The texts are rewritten only when the price changes.
#pragma once

#include <string>

#include "economy/store/CurrencyType.h"
#include "engine/core/Event.h"
#include "ui/screens/UIButtonBase.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace UI::Detail {

class PriceTag final : public UIButtonBase {
public:
    Utility::Event<PriceTag&> OnPriceTagSubmitted;

    Engine::UI::Image* currencyImage = nullptr;
    Engine::UI::Text* priceText = nullptr;
    Engine::UI::Text* realMoneyPriceText = nullptr;
    Engine::GameObject* VirtualMoneyPanel = nullptr;
    Engine::GameObject* RealMoneyPanel = nullptr;

    void SetUpPriceTag(Economy::CurrencyType currencyType, int value);
    void SetUpRealMoneyTag(const std::string& price);
    void SwitchToRealMoneyPanel();
    void SwitchToVirtualMoneyPanel();

    Economy::CurrencyType Currency() const { return currency; }
    int Value() const { return value; }

protected:
    void OnSubmit() override { OnPriceTagSubmitted.Raise(*this); }

private:
    Economy::CurrencyType currency = Economy::CurrencyType::gold;
    int value = -1;
};

}  // namespace UI::Detail
