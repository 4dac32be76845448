// DemonInstances: gives the parts a demon screen makes while the game runs (a button per demon,
// a popup per demon) the same injection as the parts built with the scene: the closest injector
// above `made` injects every component below it, inactive ones included. Main thread.
#pragma once

#include "engine/core/GameObject.h"

namespace UI::DemonInstances {

void Inject(Engine::GameObject& made);

}  // namespace UI::DemonInstances
