// MapGrid: the 80 x 40 grid of map cells. InstantiateMapZones(gate) shows a gate's zones: it
// plays the zones' sound and, for every distinct cell of every zone, after a random delay under
// a second, makes the cell, places it and adds it to its zone's group. Cells off the grid are
// skipped and a repeated cell is shown once (the content validator reports both). The grid also
// runs the cells' delayed steps (clouds and fires 1-5 s after their decision; the hide after the
// gate's destruction, once the home screen is active) and their effects.
//
// A main-scene component on the map; MapLayer draws what it holds. The gate-button manager
// calls InstantiateMapZones when a gate's map button has appeared. Collaborators: the audio
// manager (injected) and whether the home screen is shown (set by the builder; unset: always).
// Gates passed in must outlive the grid or be destroyed through OnDestroyingGoH first.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "ui/map/ColorSpriteData.h"
#include "ui/map/MapCell.h"
#include "ui/map/MapCellGroup.h"
#include "ui/map/MapCellSpriteData.h"

namespace Audio {
class AudioEventEmitter;
class IAudioManager;
}  // namespace Audio

namespace UI {

class MapGrid final : public Engine::Component {
public:
    // One delayed step of a cell.
    struct Task {
        enum class Kind : std::uint8_t { Appear, Cloud, Heat, HideWhenHome, Remove };
        Kind kind = Kind::Appear;
        double at = 0;           // the grid's clock
        MapCell* cell = nullptr;  // Cloud, Heat, HideWhenHome, Remove
        MapCellGroup* group = nullptr;  // Appear
        Gameplay::Detail::CellCoordinate coordinate;  // Appear
        int value = 0;           // Cloud: show (1) or hide; Heat: the tier
    };

    // Designer fields: the cells' look and the zones' sounds.
    MapCellSpriteData spriteData = MapCellSpriteData::Default();
    ColorSpriteData colorSpriteData = ColorSpriteData::Default();
    float secondsHidingMapzones = 1;
    float delayMapzoneAnimation = 5;
    Audio::AudioEventEmitter* onZonesAddedSFX = nullptr;
    Audio::AudioEventEmitter* OnZonesDestroyedSFX = nullptr;
    // Whether the home screen is shown; unset: always.
    std::function<bool()> homeScreenActive;

    MapGrid();
    ~MapGrid() override;

    void Inject(Audio::IAudioManager* audioManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Does nothing for a gate already shown (and not being destroyed).
    void InstantiateMapZones(Gameplay::Detail::GoH& goh);
    // Shows the gate's zones each time its map button has settled (OnGoHButtonIdle); the
    // subscription ends with the grid (the gate must outlive it, as for shown gates).
    void ShowZonesWhenButtonIdle(Gameplay::Detail::GoH& goh);
    // Whether InstantiateMapZones ran for the gate (and its cells are not all gone).
    bool Shows(const Gameplay::Detail::GoH& goh) const;

    // The cell at grid slot (x, y) (the latest shown there), or null.
    MapCell* GetCell(int x, int y) const;
    const std::vector<std::unique_ptr<MapCellGroup>>& Groups() const { return groups; }
    const std::vector<std::unique_ptr<MapCell>>& AllCells() const { return cells; }
    const std::vector<Task>& PendingTasks() const { return tasks; }
    double Clock() const { return clock; }

    // The delayed steps, `delay` seconds from now (the groups and cells ask for them).
    void ScheduleCloud(MapCell& cell, bool show, float delay);
    void ScheduleHeat(MapCell& cell, int tier, float delay);
    void HideCellWhenHome(MapCell& cell);

    // Effects for the cells, kept for reuse once they have died out, so a map that has been
    // showing its gates a while allocates nothing for a new cloud or fire.
    std::unique_ptr<MapEffect> AcquireEffect(MapEffectKind kind, Engine::UI::Vec2 centre, std::uint32_t seed);
    void ReleaseEffect(std::unique_ptr<MapEffect> effect);
    std::size_t PooledEffects() const { return effectPool.size(); }

    // Forgets every gate, group and cell at once (no sound, no fade).
    void Clear();

    // Random numbers of the grid's own generator: an integer in [min, maxExclusive).
    int RandomInt(int min, int maxExclusive);
    void SetSeed(std::uint32_t seed) { random = seed != 0 ? seed : 1; }

    // Advances the clock by `seconds`: runs due steps, moves the effects (Update does it with the
    // frame's time).
    void Advance(float seconds);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Gate {
        Gameplay::Detail::GoH* goh = nullptr;
        MapTerritory territory;
        bool destroying = false;
    };

    Gate* FindGate(const Gameplay::Detail::GoH& goh);
    void OnDestroyingGoH(Gameplay::Detail::GoH& goh);
    void RunTask(const Task& task);
    void Appear(MapCellGroup& group, Gameplay::Detail::CellCoordinate coordinate);
    void RemoveCell(MapCell& cell);
    void Play(Audio::AudioEventEmitter* emitter);
    bool HomeScreenActive() const { return !homeScreenActive || homeScreenActive(); }

    Audio::IAudioManager* audioManager = nullptr;
    std::vector<std::unique_ptr<Gate>> gates;
    std::vector<Gameplay::Detail::GoH*> watched;
    std::vector<std::unique_ptr<MapCellGroup>> groups;
    std::vector<std::unique_ptr<MapCell>> cells;
    std::array<MapCell*, MapCoordinates::Columns * MapCoordinates::Rows> slots{};
    std::vector<Task> tasks;
    std::vector<Task> dueTasks;
    std::vector<std::unique_ptr<MapEffect>> effectPool;
    double clock = 0;
    std::uint32_t random = 0x1234567u;
};

}  // namespace UI
