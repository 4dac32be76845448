// ProductPopup: the confirmation of a virtual-currency purchase — the item's name and
// description, what it holds (a bundle's items, else the item itself; chests unopened) and its
// price tag. Pressing the tag confirms: the handler runs once and the popup closes; the close
// control closes it without buying.
//
// Main thread; on the root of its panel (BuildProductPopup), which it activates and
// deactivates. The handler is dropped when the popup closes either way.
#pragma once

#include <functional>

#include "economy/store/StoreItemObject.h"
#include "engine/core/Component.h"

namespace Localization {
class LocalizationText;
}
namespace UI {
class UtilityButton;
}

namespace UI::Detail {

class DisplayItemsPanel;
class PriceTag;

class ProductPopup final : public Engine::Component {
public:
    Localization::LocalizationText* productNameText = nullptr;
    Localization::LocalizationText* descriptionText = nullptr;
    DisplayItemsPanel* displayPanel = nullptr;
    PriceTag* priceTag = nullptr;
    UtilityButton* closeButton = nullptr;

    void InitializePopup(const Economy::StoreItemObject& item, std::function<void()> handler);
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
