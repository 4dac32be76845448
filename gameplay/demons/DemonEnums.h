// The demon enumerations shared by the whole game: rarity, clan, and which combat value a demon
// tech changes. Values are the integers stored in meta data and player data.
#pragma once

namespace Gameplay {

enum class Rarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

enum class DemonClans { None = -1, destroyer = 0, corruptor = 1, wanderer = 2 };

}  // namespace Gameplay

namespace Gameplay::Detail {

enum class DemonStatsType { destructionA = 0, destructionB = 1, corruptionA = 2, corruptionB = 3, corruptionC = 4 };

}  // namespace Gameplay::Detail
