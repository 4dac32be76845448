/*
 * Gives the scene's economy managers a fixed list of real-money products, built afresh for each
 * manager that needs it.
 */
#include "ui/store/RealMoneyProducts.h"

#include <vector>

#include "economy/store/EconomyManager.h"

namespace UI {

Economy::IAPItemData RealMoneyProducts() {
    struct Product {
        const char* item;
        const char* price;
    };
    static constexpr Product products[] = {
        {"ru_0", "$0.99"},           {"ru_1", "$4.99"},          {"ru_2", "$9.99"}, {"bundle_newcomer", "$1.99"},
        {"bundle_veteran", "$9.99"}, {"bundle_launch", "$4.99"},
    };
    Economy::IAPItemData data;
    // The item's name fills the first two fields alike, and every product is entered as a
    // consumable.
    for (const Product& product : products)
        data.items.push_back({product.item, product.item, "Consumable", product.price});
    return data;
}

void ConfigureRealMoneyProducts(Engine::Scene& scene) {
    std::vector<Economy::EconomyManager*> managers;
    scene.FindComponents(managers, true);
    // A manager that already has products keeps them, so this list never replaces one set earlier.
    for (Economy::EconomyManager* manager : managers)
        if (manager->GetIAPItemData().items.empty()) manager->SetIAPItemData(RealMoneyProducts());
}

}  // namespace UI
