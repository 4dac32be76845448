// TechEffectData: one running tech effect, saved with its gate or slot; the effect's rules are
// taken from the meta data again on load, only the running values are kept.
//
// Plain record; main thread.
#pragma once

namespace InGameData {

struct TechEffectData {
    int effectId = 0;
    int ownerGoHId = 0;
    int ownerDemonId = -1;  // -1: no owner demon
    int turnsLeft = 60;     // -1: without end
    float accumulatedEffect = 1;
    int coolDown = 0;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("effectId", self.effectId);
        v.Field("ownerGoHId", self.ownerGoHId);
        v.Field("ownerDemonId", self.ownerDemonId);
        v.Field("turnsLeft", self.turnsLeft);
        v.Field("accumulatedEffect", self.accumulatedEffect);
        v.Field("coolDown", self.coolDown);
    }
};

}  // namespace InGameData
