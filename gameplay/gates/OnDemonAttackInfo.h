// OnDemonAttackInfo: what every attack publishes: the attacking demon (null for an empty slot),
// the gate, the inhabitants actually killed, and whether it was an accelerated attack.
//
// Plain value passed to OnDemonAttacked listeners on the main thread; the pointers are valid for
// as long as the registries that own the demon and the gate.
#pragma once

namespace Gameplay::Detail {
class Demon;
class GoH;
}  // namespace Gameplay::Detail

struct OnDemonAttackInfo {
    Gameplay::Detail::Demon* demon = nullptr;
    Gameplay::Detail::GoH* goh = nullptr;
    int kills = 0;
    bool isAcceleratedAttack = false;
};
