/*
 * Shows the zones of gates as map cells and runs every delayed step of their lives. A gate whose
 * button settles gets one group per zone and one Appear task per cell; Advance moves due tasks to
 * a second list, runs them in time order, then ticks the cells. When a gate is destroyed its
 * waiting cells are dropped, while cells already shown leave through HideWhenHome and Remove
 * tasks, the last one taking the gate's record with it. The grid owns cells, groups and gates;
 * tasks and slots only point to them, so removal must clear those pointers.
 */
#include "ui/map/MapGrid.h"

#include <algorithm>

#include "audio/AudioEventEmitter.h"
#include "audio/IAudioManager.h"
#include "engine/core/Time.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/zones/MapZone.h"

namespace UI {

using Gameplay::Detail::CellCoordinate;
using Gameplay::Detail::GoH;

namespace {
// Row by row: (3, 2) is slot 3 + 2 x 80 = 163. Callers check IsOnGrid first, since x = 80 would
// land in the next row.
std::size_t MapGridSlot(int x, int y) { return static_cast<std::size_t>(x + y * MapCoordinates::Columns); }
}  // namespace

MapGrid::MapGrid() {
    // Room set aside up front, so that ordinary frames seldom need to allocate.
    tasks.reserve(1024);
    dueTasks.reserve(1024);
}

MapGrid::~MapGrid() { OnDestroy(); }

void MapGrid::Inject(Audio::IAudioManager* audio) { audioManager = audio; }

void MapGrid::InjectDependencies(Engine::InjectionContext& context) { context.Call(this, &MapGrid::Inject); }

// Gives min to maxExclusive - 1, or min when the range is empty. The generator's state must never
// be zero, or it would stay there.
int MapGrid::RandomInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return min + static_cast<int>(random % static_cast<std::uint32_t>(maxExclusive - min));
}

MapGrid::Gate* MapGrid::FindGate(const GoH& goh) {
    for (auto& gate : gates)
        if (gate->goh == &goh) return gate.get();
    return nullptr;
}

// Still true while a destroyed gate has cells left on the map.
bool MapGrid::Shows(const GoH& goh) const {
    return std::any_of(gates.begin(), gates.end(), [&goh](const auto& gate) { return gate->goh == &goh; });
}

MapCell* MapGrid::GetCell(int x, int y) const {
    return MapCoordinates::IsOnGrid(x, y) ? slots[MapGridSlot(x, y)] : nullptr;
}

void MapGrid::Play(Audio::AudioEventEmitter* emitter) {
    if (audioManager != nullptr && emitter != nullptr) audioManager->PlayEvent(emitter, Audio::AudioChannelType::SFX);
}

void MapGrid::ShowZonesWhenButtonIdle(GoH& goh) {
    // One subscription per gate, however often it is announced; OnDestroy removes each just once.
    // A watched gate must still exist then.
    if (std::find(watched.begin(), watched.end(), &goh) != watched.end()) return;
    watched.push_back(&goh);
    goh.OnGoHButtonIdle.Add(this, &MapGrid::InstantiateMapZones);
}

void MapGrid::InstantiateMapZones(GoH& goh) {
    Gate* gate = FindGate(goh);
    // A button that settles again (or twice) does not show the zones twice.
    if (gate != nullptr && !gate->destroying) return;
    Play(onZonesAddedSFX);
    goh.OnDestroyingGoH.Add(this, &MapGrid::OnDestroyingGoH);
    if (gate == nullptr) {
        gates.push_back(std::make_unique<Gate>());
        gate = gates.back().get();
        gate->goh = &goh;
    }
    gate->destroying = false;
    // The territory is every cell of every zone of the gate: borders face its outside.
    for (const auto* zone : goh.MapZones())
        for (const CellCoordinate& c : zone->CellsCoordinates())
            if (MapCoordinates::IsOnGrid(c.x, c.y)) gate->territory.set(MapGridSlot(c.x, c.y));

    // A second pass, because the territory has to be complete before any cell is initialised with
    // it.
    for (auto* zone : goh.MapZones()) {
        // The group completes on an exact count, so its expected number and the queued Appear
        // tasks both come from this one list. A zone listing (3, 4) twice and (90, 4) once shows a
        // single cell.
        std::vector<CellCoordinate> shown;
        for (const CellCoordinate& c : zone->CellsCoordinates())
            if (MapCoordinates::IsOnGrid(c.x, c.y) && std::find(shown.begin(), shown.end(), c) == shown.end())
                shown.push_back(c);
        groups.push_back(std::make_unique<MapCellGroup>(goh, *zone, static_cast<int>(shown.size()), this));
        // Groups are allocated one by one, so this address stays valid for the tasks when the
        // vector grows.
        MapCellGroup* group = groups.back().get();
        for (const CellCoordinate& c : shown) {
            Task task;
            task.kind = Task::Kind::Appear;
            // A delay of 0.001 to 0.999 seconds, drawn per cell, scatters the arrivals.
            task.at = clock + RandomInt(1, 1000) / 1000.0;
            task.group = group;
            task.coordinate = c;
            tasks.push_back(task);
        }
    }
}

std::unique_ptr<MapEffect> MapGrid::AcquireEffect(MapEffectKind kind, Engine::UI::Vec2 centre, std::uint32_t seed) {
    if (effectPool.empty()) return std::make_unique<MapEffect>(kind, centre, seed);
    std::unique_ptr<MapEffect> effect = std::move(effectPool.back());
    effectPool.pop_back();
    // A pooled effect still holds its previous use; Reset makes it equal to a new one.
    effect->Reset(kind, centre, seed);
    return effect;
}

void MapGrid::ReleaseEffect(std::unique_ptr<MapEffect> effect) {
    if (!effect) return;
    // Grows in large steps, from 0 to 64 and then to 192, so that returning effects rarely
    // allocates.
    if (effectPool.size() == effectPool.capacity()) effectPool.reserve(effectPool.size() * 2 + 64);
    effectPool.push_back(std::move(effect));
}

// Only queues the step. The task keeps a bare pointer to the cell, which RemoveCell sets to null,
// so a late task for a removed cell does nothing.
void MapGrid::ScheduleCloud(MapCell& cell, bool show, float delay) {
    Task task;
    task.kind = Task::Kind::Cloud;
    task.at = clock + delay;
    task.cell = &cell;
    task.value = show ? 1 : 0;
    tasks.push_back(task);
}

void MapGrid::ScheduleHeat(MapCell& cell, int tier, float delay) {
    Task task;
    task.kind = Task::Kind::Heat;
    task.at = clock + delay;
    task.cell = &cell;
    task.value = tier;
    tasks.push_back(task);
}

void MapGrid::HideCellWhenHome(MapCell& cell) {
    Task task;
    task.kind = Task::Kind::HideWhenHome;
    // Due at once, so the next pass of Advance over the tasks picks it up.
    task.at = clock;
    task.cell = &cell;
    tasks.push_back(task);
}

void MapGrid::OnDestroyingGoH(GoH& goh) {
    Play(OnZonesDestroyedSFX);
    Gate* gate = FindGate(goh);
    if (gate == nullptr) return;
    // Stops further cells in Appear and tells RemoveCell to clean up after the last one.
    gate->destroying = true;
    // Cells not shown yet never will be; groups left without cells go at once.
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [&goh](const Task& t) { return t.kind == Task::Kind::Appear && &t.group->Goh() == &goh; }),
                tasks.end());
    // Comes after the task filter, which reads each Appear task's group and needs it alive.
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [&goh](const auto& g) { return &g->Goh() == &goh && g->Cells().empty(); }),
                 groups.end());
    const bool left = std::any_of(groups.begin(), groups.end(), [&goh](const auto& g) { return &g->Goh() == &goh; });
    // With cells still on the map the record and subscription stay, and RemoveCell finishes the
    // job.
    if (!left) {
        goh.OnDestroyingGoH.Remove(this, &MapGrid::OnDestroyingGoH);
        gates.erase(std::remove_if(gates.begin(), gates.end(), [&goh](const auto& g) { return g->goh == &goh; }),
                    gates.end());
    }
}

void MapGrid::Appear(MapCellGroup& group, CellCoordinate coordinate) {
    Gate* gate = FindGate(group.Goh());
    if (gate == nullptr || gate->destroying) return;
    auto cell = std::make_unique<MapCell>(this);
    // Shared by address, so the cells depend on the grid's data staying in place; the two timing
    // values below are copied.
    cell->spriteData = &spriteData;
    cell->colorSpriteData = &colorSpriteData;
    cell->secondsHidingMapzones = secondsHidingMapzones;
    cell->delayMapzoneAnimation = delayMapzoneAnimation;
    cell->InitializeMapCell(group.Zone(), group.Goh(), coordinate, gate->territory);
    MapCell& made = *cell;
    cells.push_back(std::move(cell));
    // The newest cell takes the square, even when another gate's cell is already there.
    slots[MapGridSlot(coordinate.x, coordinate.y)] = &made;
    // Comes last, because it may complete the group and schedule clouds and fires on this cell at
    // once.
    group.AddMapCell(made);
}

void MapGrid::RemoveCell(MapCell& cell) {
    // Read now, as the cell no longer exists by the time its gate is looked up.
    GoH* goh = cell.TargetGoH();
    cell.Unsubscribe();
    cell.ReleaseEffects();
    auto forget = [&cell](std::vector<Task>& list) {
        for (Task& t : list)
            if (t.cell == &cell) t.cell = nullptr;
    };
    forget(tasks);
    // The running list matters too: a later step in the same Advance may name this cell. Entries
    // are blanked, not erased, so the loop's index stays right.
    forget(dueTasks);
    const Gameplay::Detail::CellCoordinate c = cell.Coordinate();
    for (auto& group : groups) group->RemoveMapCell(cell);
    // Destroys the cell. From here on only its address is compared, and the coordinate comes from
    // the copy.
    cells.erase(std::remove_if(cells.begin(), cells.end(), [&cell](const auto& p) { return p.get() == &cell; }), cells.end());
    // If a newer cell holds the square, it stays untouched.
    if (MapCoordinates::IsOnGrid(c.x, c.y) && slots[MapGridSlot(c.x, c.y)] == &cell) {
        // Another gate's cell on the same square shows again: the latest of those left.
        slots[MapGridSlot(c.x, c.y)] = nullptr;
        for (auto it = cells.rbegin(); it != cells.rend(); ++it)
            if ((*it)->Coordinate() == c) {
                slots[MapGridSlot(c.x, c.y)] = it->get();
                break;
            }
    }
    if (goh == nullptr) return;
    Gate* gate = FindGate(*goh);
    // The groups of a gate that is not being destroyed stay, even when empty.
    if (gate == nullptr || !gate->destroying) return;
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [goh](const auto& g) { return &g->Goh() == goh && g->Cells().empty(); }),
                 groups.end());
    const bool left = std::any_of(groups.begin(), groups.end(), [goh](const auto& g) { return &g->Goh() == goh; });
    // Once the record is gone, the gate can be shown again as if for the first time.
    if (!left) {
        goh->OnDestroyingGoH.Remove(this, &MapGrid::OnDestroyingGoH);
        gates.erase(std::remove_if(gates.begin(), gates.end(), [goh](const auto& g) { return g->goh == goh; }), gates.end());
    }
}

void MapGrid::RunTask(const Task& task) {
    switch (task.kind) {
        case Task::Kind::Appear:
            if (task.group != nullptr) Appear(*task.group, task.coordinate);
            return;
        case Task::Kind::Cloud:
            if (task.cell != nullptr) task.cell->ShowCrimeCloud(task.value != 0);
            return;
        case Task::Kind::Heat:
            if (task.cell != nullptr) task.cell->ShowHeat(task.value);
            return;
        case Task::Kind::HideWhenHome: {
            if (task.cell == nullptr) return;
            if (!HomeScreenActive()) {
                // Goes to the waiting list, not the one being run, so this cannot loop within a
                // frame.
                tasks.push_back(task);  // asked again next frame
                return;
            }
            MapCell& cell = *task.cell;
            cell.DisableFire();
            // At least 1 ms, so the range below is never negative. With 2 seconds, most is 2000
            // and r runs from 1 to just under 2000 ms.
            const int most = std::max(1, static_cast<int>(cell.secondsHidingMapzones * 1000));
            const float r = 1.0f + static_cast<float>(RandomInt(0, 1 << 20)) / static_cast<float>(1 << 20) * static_cast<float>(most - 1);
            const float wait = cell.delayMapzoneAnimation + r / 1000.0f;
            cell.BeginHide(wait);
            Task remove;
            remove.kind = Task::Kind::Remove;
            // The same wait as given to BeginHide, so hiding and removal keep one timetable.
            remove.at = clock + wait;
            remove.cell = &cell;
            tasks.push_back(remove);
            return;
        }
        case Task::Kind::Remove:
            if (task.cell != nullptr) RemoveCell(*task.cell);
            return;
    }
}

// Tasks queued while others run land in tasks and wait for a later call, even with no delay left.
void MapGrid::Advance(float seconds) {
    clock += seconds;
    for (std::size_t i = 0; i < tasks.size();) {
        if (tasks[i].at <= clock) {
            dueTasks.push_back(tasks[i]);
            // The last task fills the gap and i stays, so that one is tested as well. This loses
            // the order, hence the sort below.
            tasks[i] = tasks.back();
            tasks.pop_back();
        } else {
            ++i;
        }
    }
    // Steps that come due together run in the order they were meant for.
    // (An insertion sort: few steps come due at once, and it allocates nothing.)
    for (std::size_t i = 1; i < dueTasks.size(); ++i)
        for (std::size_t j = i; j > 0 && dueTasks[j].at < dueTasks[j - 1].at; --j) std::swap(dueTasks[j], dueTasks[j - 1]);
    for (std::size_t i = 0; i < dueTasks.size(); ++i) {
        // A copy, because running it can change dueTasks: RemoveCell blanks cell pointers there.
        const Task task = dueTasks[i];
        RunTask(task);
    }
    dueTasks.clear();
    // Runs after the tasks, so a cell made in this step gets its first tick now.
    for (const auto& cell : cells) cell->Tick(seconds);
}

void MapGrid::Update() { Advance(Engine::Time::DeltaTime()); }

// Also called by the destructor; a second call finds the lists empty and does nothing more.
void MapGrid::OnDestroy() {
    for (GoH* goh : watched) goh->OnGoHButtonIdle.Remove(this, &MapGrid::InstantiateMapZones);
    watched.clear();
    Clear();
}

// Drops all that is shown but keeps the button subscriptions, so a watched gate can bring its
// zones back.
void MapGrid::Clear() {
    for (auto& cell : cells) cell->Unsubscribe();
    effectPool.clear();
    cells.clear();
    groups.clear();
    // Must come before the records go, since they hold the gate pointers.
    for (auto& gate : gates) gate->goh->OnDestroyingGoH.Remove(this, &MapGrid::OnDestroyingGoH);
    gates.clear();
    // Tasks and slots still point at the cells destroyed above, so both are emptied before
    // anything can follow them.
    tasks.clear();
    slots.fill(nullptr);
}

}  // namespace UI
