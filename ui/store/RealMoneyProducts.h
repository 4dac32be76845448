// RealMoneyProducts: the game's real-money products as the platform store sells them — for
// each catalog item priced in real money, its product id (the item id itself) and the price the
// platform shows until it reports its own. This is the game's side of the products registered
// with the platform store; the backend's catalog names the same items with an "RM" price.
//
// ConfigureRealMoneyProducts gives them to the scene's economy manager unless it was already
// configured (a test's own products); call it while the main scene is being built, before its
// injector (the platform store starts at injection with these). Main thread.
#pragma once

#include "economy/store/IAPItemData.h"
#include "engine/core/Scene.h"

namespace UI {

Economy::IAPItemData RealMoneyProducts();
void ConfigureRealMoneyProducts(Engine::Scene& scene);

}  // namespace UI
