/*
 * InitializeMapCell ties a cell to its zone and gate; from then on zone updates reshade it and the
 * gate's destruction is passed to the grid, which decides when to hide it. Effects are made on
 * demand, through the grid if there is one, and Tick advances them and hands back those that have
 * died out. BeginHide only arms the fade, and Tick carries it out, so a cell that is not ticked
 * neither fades nor frees its effects.
 */
#include "ui/map/MapCell.h"

#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHUtility.h"
#include "gameplay/zones/MapZone.h"
#include "ui/map/ColorSpriteData.h"
#include "ui/map/MapCellSpriteData.h"
#include "ui/map/MapGrid.h"

namespace UI {

namespace {
// The grid test comes first because it keeps the bit index in range. Squares off the grid count as
// outside, so a territory touching the map's edge is framed there too.
bool MapCellInTerritory(const MapTerritory& territory, int x, int y) {
    return MapCoordinates::IsOnGrid(x, y) && territory.test(static_cast<std::size_t>(x + y * MapCoordinates::Columns));
}
}  // namespace

MapCell::~MapCell() { Unsubscribe(); }

// Clearing both pointers makes a second call harmless, as when the destructor follows an explicit
// call.
void MapCell::Unsubscribe() {
    if (referenceZone != nullptr) referenceZone->OnMapZoneUpdated.Remove(this, &MapCell::OnMapZoneUpdated);
    if (targetGoH != nullptr) targetGoH->OnDestroyingGoH.Remove(this, &MapCell::OnDestroyingGoH);
    referenceZone = nullptr;
    targetGoH = nullptr;
}

void MapCell::InitializeMapCell(Gameplay::Detail::MapZone& zone, Gameplay::Detail::GoH& goH,
                                Gameplay::Detail::CellCoordinate at, const MapTerritory& territory) {
    // Leaves the previous zone and gate first, so initializing a cell again does not keep old
    // subscriptions.
    Unsubscribe();
    referenceZone = &zone;
    targetGoH = &goH;
    coordinate = at;
    zone.OnMapZoneUpdated.Add(this, &MapCell::OnMapZoneUpdated);
    if (zone.ActiveMapZone()) DrawBorder(territory);
    UpdateShading();
    goH.OnDestroyingGoH.Add(this, &MapCell::OnDestroyingGoH);
}

// A side is framed when its neighbour is outside the territory. A cell whose only neighbour inside
// is on the right gets up, down and left.
void MapCell::DrawBorder(const MapTerritory& territory) {
    const int x = coordinate.x;
    const int y = coordinate.y;
    // Rows grow downwards: "up" is the row above.
    borderUp = !MapCellInTerritory(territory, x, y - 1);
    borderDown = !MapCellInTerritory(territory, x, y + 1);
    borderLeft = !MapCellInTerritory(territory, x - 1, y);
    borderRight = !MapCellInTerritory(territory, x + 1, y);
    borderRule = spriteData != nullptr ? spriteData->FindBorderRule(borderUp, borderDown, borderLeft, borderRight) : -1;
    if (colorSpriteData != nullptr && targetGoH != nullptr)
        borderColor = colorSpriteData->GetRarityColor(
            Gameplay::Detail::Utility::GoHUtility::IntegerToRarity(targetGoH->MetaData().Rarity()));
}

void MapCell::UpdateShading() {
    if (referenceZone == nullptr) return;
    population = referenceZone->GetDeathPercentageByCell(coordinate);
    if (spriteData != nullptr) color = spriteData->GetColorForPopulation(population);
}

void MapCell::OnMapZoneUpdated() { UpdateShading(); }

void MapCell::OnDestroyingGoH(Gameplay::Detail::GoH&) {
    if (grid != nullptr) grid->HideCellWhenHome(*this);
}

std::uint32_t MapCell::Seed(int salt) const {
    return static_cast<std::uint32_t>(coordinate.x * 73856093) ^ static_cast<std::uint32_t>(coordinate.y * 19349663) ^
           static_cast<std::uint32_t>(salt * 83492791 + 1);
}

std::unique_ptr<MapEffect> MapCell::MakeEffect(MapEffectKind kind, std::uint32_t seed) const {
    const Engine::UI::Vec2 centre = MapCoordinates::CellCenter(coordinate.x, coordinate.y);
    return grid != nullptr ? grid->AcquireEffect(kind, centre, seed) : std::make_unique<MapEffect>(kind, centre, seed);
}

void MapCell::Retire(std::unique_ptr<MapEffect>& effect) {
    // An effect that has died out goes back to the pool; the next show takes one again.
    if (!effect || effect->Alive()) return;
    if (grid != nullptr) grid->ReleaseEffect(std::move(effect));
    // Without a grid this destroys the effect. Either way the slot ends up null, which tells the
    // show methods to make a new one.
    effect.reset();
}

void MapCell::ReleaseEffects() {
    if (grid == nullptr) return;
    if (crimeParticles) grid->ReleaseEffect(std::move(crimeParticles));
    for (auto& effect : heatParticles)
        if (effect) grid->ReleaseEffect(std::move(effect));
}

void MapCell::ShowCrimeCloud(bool show) {
    if (show && !crimeParticles) {
        crimeParticles = MakeEffect(MapEffectKind::CrimeCloud, Seed(7));
        crimeParticles->Play();
        return;
    }
    // Switching off only stops emission; the cloud stays in its slot until Tick finds it dead.
    // Showing it again before then resumes the same cloud.
    if (crimeParticles) crimeParticles->SetEmission(show);
}

void MapCell::ShowHeat(int tier) {
    if (tier < 0 || tier >= HeatTiers || fireDisabled) return;
    auto& effect = heatParticles[static_cast<std::size_t>(tier)];
    if (!effect) {
        // The tier is added to HeatLow, so the heat kinds must stay consecutive in the enum: tier
        // 2 is HeatLow + 2.
        const auto kind = static_cast<MapEffectKind>(static_cast<int>(MapEffectKind::HeatLow) + tier);
        effect = MakeEffect(kind, Seed(11 + tier));
    }
    effect->Play();
}

void MapCell::DisableFire() {
    // Nothing in this class clears the flag, so later ShowHeat calls do nothing.
    fireDisabled = true;
    for (auto& effect : heatParticles)
        if (effect) effect->SetEmission(false);
}

void MapCell::BeginHide(float seconds) {
    // A positive hideTotal is what marks a fade as running, so a zero duration becomes a tiny one
    // instead of leaving the cell visible.
    hideTotal = seconds > 0 ? seconds : 0.001f;
    hideLeft = hideTotal;
}

void MapCell::Tick(float seconds) {
    if (crimeParticles) {
        crimeParticles->Simulate(seconds);
        Retire(crimeParticles);
    }
    for (auto& effect : heatParticles) {
        if (!effect) continue;
        effect->Simulate(seconds);
        Retire(effect);
    }
    if (hideTotal > 0) {
        hideLeft -= seconds;
        // After BeginHide(2), a tick of 0.5 leaves 1.5 and an alpha of 0.75. Once the time is used
        // up alpha stays at 0.
        alpha = hideLeft > 0 ? hideLeft / hideTotal : 0;
    }
}

}  // namespace UI
