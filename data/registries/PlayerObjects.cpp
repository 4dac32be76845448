/*
 * Builds one player's live tech cards, demons and gates from saved and meta data, finds them by
 * id, and turns them back into a save record. The constructor follows the dependencies: cards
 * first, then demons, which receive the cards, then gates, which receive both. InitializeTechs is
 * a separate step because it hands each gate the registry itself, with its lists complete.
 * GetPlayerData stores its result as the new base, from which the next snapshot continues.
 */
#include "data/registries/PlayerObjects.h"

#include <algorithm>

#include "data/records/DateSerializer.h"
#include "data/registries/DataExtensionMethods.h"
#include "gameplay/clock/GameTurnManager.h"

namespace InGameData {
namespace {

// Gives the address of the first matching element inside the list, or null, so the pointer holds
// only while the list is left unchanged.
template <typename List, typename Pred>
auto FirstOrNull(const List& list, Pred pred) -> decltype(&*list.begin()) {
    auto found = std::find_if(list.begin(), list.end(), pred);
    return found == list.end() ? nullptr : &*found;
}

}  // namespace

::Utility::DateTime PlayerObjects::ResumeDateOf(const PlayerGameData& data) {
    // A missing or unparsable turn date falls through to the save date, and if that cannot be read
    // either, to MinValue.
    if (data.lastTurnDate)
        if (const auto played = DateSerializer::DateFromSecondsString(*data.lastTurnDate)) return *played;
    return DateSerializer::DateFromString(data.lastSaveDate).value_or(::Utility::DateTime::MinValue());
}

// The meta data decides what exists: a saved demon or gate whose id has no meta entry is not
// created here, and as snapshots are made from the live objects, it is gone from the next save. If
// a saved id occurs twice, the first record is used.
PlayerObjects::PlayerObjects(PlayerGameData playerGameData, const MetaObjects& meta,
                             const UmbrakGameSettings& gameSettings)
    : metaObjects(&meta), data(std::move(playerGameData)) {
    lastSaveDate = DateSerializer::DateFromString(data.lastSaveDate).value_or(::Utility::DateTime::MinValue());
    resumeDate = ResumeDateOf(data);
    ftueState = data.ftueState;

    for (const MetaTechData& tech : meta.MetaTechs()) {
        techCards.push_back(std::make_unique<Gameplay::TechCard>(tech));
        cardViews.push_back(techCards.back().get());
    }
    for (const Gameplay::Detail::MetaDemon* metaDemon : meta.MetaDemons()) {
        // Null when the save has no record of this demon. Otherwise it points into data.demons,
        // which GetPlayerData later replaces, so the Demon may read it during construction but
        // must not keep it.
        const DemonData* saved = FirstOrNull(
            data.demons, [&](const DemonData& d) { return d.metaDemonId == metaDemon->MetaDemonId(); });
        demons.push_back(std::make_unique<Gameplay::Detail::Demon>(*metaDemon, cardViews, saved));
        demonViews.push_back(demons.back().get());
    }
    for (const Gameplay::Detail::MetaGoH* metaGoH : meta.MetaGoHs()) {
        const GoHData* saved =
            FirstOrNull(data.goh, [&](const GoHData& g) { return g.metaGohId == metaGoH->MetaGoHId(); });
        gates.push_back(std::make_unique<Gameplay::Detail::GoH>(*metaGoH, demonViews, meta.MetaMapZones(), cardViews,
                                                                 gameSettings, saved, &turnRoster));
        gateViews.push_back(gates.back().get());
    }
}

Gameplay::Detail::Demon* PlayerObjects::FindDemon(int metaDemonId) const {
    auto found = std::find_if(demonViews.begin(), demonViews.end(),
                              [&](const Gameplay::Detail::Demon* d) { return d->DemonId() == metaDemonId; });
    return found == demonViews.end() ? nullptr : *found;
}

Gameplay::Detail::GoH* PlayerObjects::GetGoH(int goHId) const {
    auto found = std::find_if(gateViews.begin(), gateViews.end(),
                              [&](const Gameplay::Detail::GoH* g) { return g->Id() == goHId; });
    return found == gateViews.end() ? nullptr : *found;
}

// Searches gates and their slots in list order, so the earliest gate with a matching slot is
// returned, and null if there is none.
Gameplay::Detail::GoH* PlayerObjects::GetGoHAssignedToDemon(const Gameplay::Detail::Demon& demon) const {
    for (Gameplay::Detail::GoH* gate : gateViews)
        for (const Gameplay::Detail::GoHSlot* slot : gate->SlotList())
            if (Gameplay::Detail::SameDemon(slot->CurrentDemon(), &demon)) return gate;
    return nullptr;
}

void PlayerObjects::InitializeTechs() {
    for (Gameplay::Detail::GoH* gate : gateViews) gate->InitializeTechs(*this);
}

// The view is taken before the move, which leaves gate null. The push may reallocate gateViews, so
// this must not be called from inside a loop over that list.
void PlayerObjects::AddGoH(std::unique_ptr<Gameplay::Detail::GoH> gate) {
    gateViews.push_back(gate.get());
    gates.push_back(std::move(gate));
}

// More than a read: it also updates lastSaveDate, resumeDate and data and clears SessionScore, so
// each call commits a save point in memory.
PlayerGameData PlayerObjects::GetPlayerData(const Gameplay::PlayerManager& playerManager,
                                            const IChallengeDataSource* challengeManager, int ftue) {
    PlayerGameData snapshot;
    for (const Gameplay::Detail::GoH* gate : gateViews) {
        snapshot.goh.push_back(GoHToData(*gate));
        // The zones of all gates go into one flat list without a gate id, in gate order.
        for (const Gameplay::Detail::MapZone* zone : gate->MapZones()) snapshot.zones.push_back(MapZoneToData(*zone));
    }
    for (const Gameplay::Detail::Demon* demon : demonViews) snapshot.demons.push_back(DemonToData(*demon));
    snapshot.activeChallengeManagerData =
        challengeManager != nullptr ? challengeManager->ChallengeManagerToData() : data.activeChallengeManagerData;
    snapshot.dailyChestData = dailyChest != nullptr ? dailyChest->DailyChestToData() : data.dailyChestData;
    lastSaveDate = Gameplay::GameTurnManager::CurrentDate();

    // With 100 weekly and 900 all-time points stored and 30 scored this session, the snapshot
    // holds 130 and 930. These become the stored values below and SessionScore returns to 0;
    // without that reset the next snapshot would count the 30 again.
    snapshot.playerStats.scoreWeekly = SessionScore + data.playerStats.scoreWeekly;
    snapshot.playerStats.scoreAllTime = SessionScore + data.playerStats.scoreAllTime;
    // Taken from the player manager as they stand, not added to the stored values as the scores
    // are.
    snapshot.playerStats.playerLevel = playerManager.PlayerLevel();
    snapshot.playerStats.playerXP = playerManager.PlayerXP();
    snapshot.playerStats.soulsCollected = playerManager.SoulsCollected();
    snapshot.playerStats.gohsAnihilated = playerManager.GohsAnihilated();

    snapshot.lastSaveDate = DateSerializer::DateToString(lastSaveDate);
    // Before the clock has played a turn of this world, the loaded state is all there is.
    resumeDate = std::max(resumeDate, Gameplay::GameTurnManager::PlayedUntil);
    // The maximum keeps this date from falling behind the loaded one: with a resume date of 10:00,
    // a PlayedUntil of 09:00 leaves it at 10:00, while 10:05 moves it to 10:05.
    snapshot.lastTurnDate = DateSerializer::DateToSecondsString(resumeDate);
    snapshot.ftueState = ftue;
    // Must follow the lines that read the old data, such as the score sums and the records carried
    // forward.
    data = snapshot;
    SessionScore = 0;
    return snapshot;
}

}  // namespace InGameData
