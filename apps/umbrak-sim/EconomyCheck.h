// EconomyCheck: a content folder's economy/ (currencies, catalog, stores, drop tables) checked
// by the backend's own import step, as `umbrak-server import` would check it: unknown and
// missing fields, store entries and drop-table nodes that name no catalog item, prices in
// currencies that do not exist, schedule dates that are no dates, and gate rewards (from the
// title) that no store sells or whose item does not name the gate. The import runs into a
// throw-away database in a temporary folder, removed afterwards, so nothing of the designer's
// is written.
//
// Stops at the first problem (the import is all or nothing), naming the file and the field.
// Main thread; one at a time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/umbrak-sim/SimResult.h"
#include "data/records/MetaData.h"

namespace Simulator {

class EconomyCheck {
public:
    // The import's log lines on success ("economy: catalog (default), 40 items", …).
    static SimResult<std::vector<std::string>> Run(const std::filesystem::path& contentDir,
                                                   const InGameData::MetaData& title);
};

}  // namespace Simulator
