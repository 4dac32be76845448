// ITechRestoreSource: what restoring saved tech effects needs to look up once every runtime
// object of a load exists: the effect's rules by id, and the demon and gate that own it.
//
// Implemented by the player registry (and by whatever holds it); called on the main thread
// during a load. The pointers stay valid for as long as the registry lives.
#pragma once

#include "data/records/MetaTechData.h"

namespace Gameplay::Detail {
class Demon;
class GoH;
}  // namespace Gameplay::Detail

namespace Gameplay {

class ITechRestoreSource {
public:
    virtual ~ITechRestoreSource() = default;
    // The first effect with this id over all techs, or null.
    virtual const InGameData::MetaTechEffectData* FindMetaTechEffectData(int effectId) const = 0;
    virtual Detail::Demon* FindDemon(int metaDemonId) const = 0;
    virtual Detail::GoH* GetGoH(int goHId) const = 0;
};

}  // namespace Gameplay
