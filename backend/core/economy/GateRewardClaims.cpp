/*
 * Decides which gate a reward purchase uses up and records it in the caller's transaction. GatesOf
 * reads the gate ids from an item's CustomData; Claim takes such a list and narrows the title's
 * gate schedule by it, by reward, by earlier claims and by time. A refused claim writes nothing.
 */
#include "backend/core/economy/GateRewardClaims.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "backend/core/economy/CatalogItemData.h"
#include "backend/storage/EconomyStore.h"
#include "backend/storage/TitleDataStore.h"
#include "backend/storage/Transaction.h"
#include "data/records/DateSerializer.h"
#include "data/records/MetaPools.h"
#include "data/records/RecordJson.h"
#include "data/records/TitleDataLayout.h"

namespace Backend::Economy {

namespace {

using Json = nlohmann::json;

std::string GateList(const std::vector<int64_t>& gates) {
    std::string text;
    for (int64_t gate : gates) text += (text.empty() ? "" : ", ") + std::to_string(gate);
    return text;
}

}  // namespace

// Without a readable "gates" array the item is no gate reward (nullopt). An array without whole
// numbers gives an empty list instead, for which Claim finds no gate and refuses. {"gates": [1,
// "2", 3]} gives 1 and 3.
std::optional<std::vector<int64_t>> GateRewardClaims::GatesOf(const CatalogItemData& item) {
    if (item.CustomData.empty()) return std::nullopt;
    // With exceptions turned off, malformed text parses to a discarded value, which fails the
    // is_object test below.
    Json data = Json::parse(item.CustomData, nullptr, false);
    if (!data.is_object()) return std::nullopt;
    auto gates = data.find("gates");
    if (gates == data.end() || !gates->is_array()) return std::nullopt;
    std::vector<int64_t> ids;
    for (const Json& gate : *gates)
        if (gate.is_number_integer()) ids.push_back(gate.get<int64_t>());
    return ids;
}

Status GateRewardClaims::Claim(Storage::Transaction& tx, const std::string& playFabId, const CatalogItemData& item,
                               const std::vector<int64_t>& gates, Utility::DateTime now) {
    const std::string key(InGameData::TitleDataLayout::GohKey);
    auto documents = tx.TitleData().GetTitleData(Storage::TitleDataScope::Public, std::vector<std::string>{key});
    auto refused = [&](const std::string& why) {
        return CoreError(ErrorKind::LimitedEditionItemUnavailable,
                         "The reward " + item.ItemId + " cannot be claimed now: " + why);
    };
    auto document = documents.find(key);
    if (document == documents.end()) return refused("the title has no gate schedule");
    auto schedule = InGameData::RecordJson::Read<InGameData::GohPool>(document->second, key);
    if (!schedule) return refused("the gate schedule does not read: " + schedule.Error().Message);

    const std::vector<int64_t> claimed = tx.Economy().ListClaimedGates(playFabId);
    std::optional<int64_t> chosen;
    Utility::DateTime chosenDestroy;
    for (const InGameData::MetaGoHData& gate : schedule.Value().goh) {
        const int64_t id = gate.id;
        if (std::find(gates.begin(), gates.end(), id) == gates.end()) continue;
        if (std::find(gate.rewards.begin(), gate.rewards.end(), item.ItemId) == gate.rewards.end()) continue;
        // The binary search relies on ListClaimedGates returning the ids in ascending order;
        // otherwise a paid gate could be missed and paid again.
        if (std::binary_search(claimed.begin(), claimed.end(), id)) continue;
        auto open = InGameData::DateSerializer::DateFromString(gate.timeOpen);
        auto destroy = InGameData::DateSerializer::DateFromString(gate.timeDestroy);
        // The opening instant counts as open, the destroy instant as gone. A gate with an
        // unreadable date is passed over.
        if (!open || !destroy || now < *open || now >= *destroy) continue;
        // On equal destroy times the lower id wins, so the choice does not depend on the
        // schedule's order: of gates 8 and 5, gate 5 is taken.
        if (!chosen || *destroy < chosenDestroy || (*destroy == chosenDestroy && id < *chosen)) {
            chosen = id;
            chosenDestroy = *destroy;
        }
    }
    if (!chosen)
        return refused("each of its gates (" + GateList(gates) +
                       ") has not opened yet, is gone, or has already paid this player its reward");
    tx.Economy().InsertGateRewardClaim({playFabId, *chosen, item.ItemId, now});
    return Status::Success();
}

}  // namespace Backend::Economy
