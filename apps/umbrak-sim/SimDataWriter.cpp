/*
 * Keeps a copy of the newest save and counts it before raising the saved event.
 */
#include "apps/umbrak-sim/SimDataWriter.h"

namespace Simulator {

void SimDataWriter::WritePlayerGameData(const InGameData::PlayerGameData& playerGameData) {
    lastSave = playerGameData;
    ++saveCount;
    RaiseDataSaved(InGameData::DataType::Player);
}

}  // namespace Simulator
