// DemonStats: the five combat values one attack uses. DestructionA and CorruptionA never go
// below 0 (every assignment clamps); the B and C values are carried unchanged.
//
// Plain value; main thread. Built empty (an empty slot) or from a demon's base values at its
// level; techs modify a fresh copy every turn.
#pragma once

namespace Gameplay::Detail {
class Demon;
}

namespace Gameplay {

class DemonStats {
public:
    DemonStats() = default;
    explicit DemonStats(const Detail::Demon& demon);

    int DestructionA() const { return destructionA; }
    void SetDestructionA(int value) { destructionA = value < 0 ? 0 : value; }
    int DestructionB() const { return destructionB; }
    void SetDestructionB(int value) { destructionB = value; }
    int CorruptionA() const { return corruptionA; }
    void SetCorruptionA(int value) { corruptionA = value < 0 ? 0 : value; }
    int CorruptionB() const { return corruptionB; }
    void SetCorruptionB(int value) { corruptionB = value; }
    int CorruptionC() const { return corruptionC; }
    void SetCorruptionC(int value) { corruptionC = value; }

    bool operator==(const DemonStats&) const = default;

private:
    int destructionA = 0;
    int destructionB = 0;
    int corruptionA = 0;
    int corruptionB = 0;
    int corruptionC = 0;
};

}  // namespace Gameplay
