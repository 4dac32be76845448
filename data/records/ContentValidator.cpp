/*
 * Checks loaded meta data for broken rules and dangling references and returns the findings as a
 * list, each with a document key, a path and a message. Validate builds a temporary Checker, whose
 * constructor first indexes the ids of demons, gates, zones and techs and the localization keys.
 * Run then walks the documents one after another; because the indexes are already complete, a
 * document may refer to one that is checked later. The checks append to one shared list, so a
 * problem in one document does not keep the others from being checked.
 */
#include "data/records/ContentValidator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "data/records/DateSerializer.h"
#include "data/records/TitleDataLayout.h"
#include "engine/core/DateTime.h"

namespace InGameData {
namespace {

using Cell = std::pair<int, int>;

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }
// Index and Key build slash-separated paths: Index("/zones", 3) gives "/zones/3", and Key of that
// with "id" gives "/zones/3/id".
std::string Index(std::string_view path, size_t i) { return std::string(path) + "/" + std::to_string(i); }
std::string Key(std::string_view path, std::string_view key) { return std::string(path) + "/" + std::string(key); }

// One reference "([a-zA-Z]+)(\d+)" → (column, row); empty when malformed or absurdly long.
std::optional<Cell> ParseCellReference(std::string_view text) {
    size_t letters = 0;
    while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters]))) ++letters;
    // Both parts must be present. The limit of six characters each also keeps the sums below
    // within the range of an int, so no overflow check is needed in the loops.
    if (letters == 0 || letters == text.size() || letters > 6 || text.size() - letters > 6) return std::nullopt;
    int column = 0;
    // Base 26 without a zero digit: 64 is the code before 'A', so A is 1, Z is 26 and AA is 27.
    // "AB12" gives column 1 * 26 + 2 = 28 and row 12.
    for (size_t i = 0; i < letters; ++i) column = column * 26 + (text[i] - 64);
    int row = 0;
    for (size_t i = letters; i < text.size(); ++i) {
        // Everything after the leading letters must be a digit, so "A1B" is rejected as a whole
        // rather than read as A1.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        row = row * 10 + (text[i] - '0');
    }
    return Cell{column, row};
}

// Returns at least one part and keeps empty ones: "A1,,B2" gives "A1", "" and "B2", and an empty
// text gives one empty part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Collects the numbers of the {n} placeholders: "{0} of {1}" gives {"0", "1"}. Being a set, the
// result ignores order and repetition, so a translation may move or repeat a placeholder. Braces
// around anything but digits, such as "{name}" or "{}", do not count.
std::set<std::string> Placeholders(std::string_view text) {
    std::set<std::string> found;
    // The search goes on just after the opening brace, not after the closing one, so in "{{0}" the
    // outer attempt fails on "{0" and the inner one still finds "0".
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        const auto inside = text.substr(open + 1, close - open - 1);
        if (!inside.empty() && std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; }))
            found.emplace(inside);
    }
    return found;
}

// Holds the indexes and the findings of a single validation. It keeps only a reference to the meta
// data, which must outlive it.
class Checker {
public:
    explicit Checker(const MetaData& meta) : meta(meta) {
        for (const auto& demon : meta.demons) demonIds.insert(demon.id);
        for (const auto& gate : meta.goh) gateIds.insert(gate.id);
        for (const auto& zone : meta.zones) zoneIds.insert(zone.id);
        for (const auto& tech : meta.techs) techIds.insert(tech.techID);
        // try_emplace keeps the first index of a repeated key. Text therefore checks the first
        // entry of a key, and CheckLocalization recognizes repeats by comparing an item's own
        // index with the stored one.
        for (size_t i = 0; i < meta.localizationData.items.size(); ++i)
            localization.try_emplace(meta.localizationData.items[i].key, i);
    }

    std::vector<ContentProblem> Run() {
        CheckGlobalConfig();
        CheckTechs();
        CheckDemons();
        CheckZones();
        CheckGates();
        CheckChallenges();
        CheckLocalization();
        // A member is not moved implicitly on return, hence the explicit move. It leaves the
        // checker without its findings, so Run is meant to be called once per instance.
        return std::move(problems);
    }

private:
    void Add(std::string_view document, std::string path, std::string message) {
        problems.push_back(ContentProblem{std::string(document), std::move(path), std::move(message)});
    }

    // Checks a localization key used by another document. An empty or unknown key ends the check
    // with one problem; a known key can yield two, one for each language without a text. The
    // problem is filed at the place that uses the key, not in the localization table.
    void Text(std::string_view document, const std::string& path, const std::string& key) {
        if (key.empty()) return Add(document, path, "localization key is empty");
        const auto it = localization.find(key);
        if (it == localization.end()) return Add(document, path, Quote(key) + " is not in the localization table");
        const auto& entry = meta.localizationData.items[it->second];
        if (entry.eng.empty()) Add(document, path, Quote(key) + " has no English text");
        if (entry.esp.empty()) Add(document, path, Quote(key) + " has no Spanish text");
    }

    // Reports each item whose id was already used and names the place of the first use. With the
    // ids 5, 7, 5, 5, items 2 and 3 are both reported against item 0, since the map keeps the
    // first index. idOf picks the id, which lets the same check serve int and string ids.
    template <class T>
    void Unique(std::string_view document, std::string_view listPath, const std::vector<T>& items, auto idOf,
                std::string_view field) {
        // The call inside decltype is never evaluated, so front() does no harm on an empty list.
        std::map<decltype(idOf(items.front())), size_t> seen;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto [it, fresh] = seen.try_emplace(idOf(items[i]), i);
            if (!fresh)
                Add(document, Key(Index(listPath, i), field), "duplicate id, first used at " + Index(listPath, it->second));
        }
    }

    // Stops at the first violation: 10, 20, 20, 5 is reported once, at index 2. Lists with no or
    // one value pass, so callers that need entries test for emptiness separately.
    void Ascending(std::string_view document, const std::string& path, const std::vector<int>& values) {
        for (size_t i = 1; i < values.size(); ++i) {
            if (values[i] <= values[i - 1]) return Add(document, Index(path, i), "values must be strictly ascending");
        }
    }

    void CheckGlobalConfig() {
        constexpr std::string_view doc = TitleDataLayout::GlobalConfigKey;
        const auto& config = meta.globalConfig;
        if (config.GoHCorruptionLimit <= 0) Add(doc, "/GoHCorruptionLimit", "must be positive");
        if (config.playerXPTiers.empty()) Add(doc, "/playerXPTiers", "must not be empty");
        Ascending(doc, "/playerXPTiers", config.playerXPTiers);
        if (config.challengeRarityWeights.size() != 4) Add(doc, "/challengeRarityWeights", "needs one weight per rarity (4)");
        int weightSum = 0;
        for (size_t i = 0; i < config.challengeRarityWeights.size(); ++i) {
            if (config.challengeRarityWeights[i] < 0) Add(doc, Index("/challengeRarityWeights", i), "must not be negative");
            // Negative weights count as 0 here. Otherwise they could cancel positive ones: -5, 5,
            // 0, 0 is reported for its negative entry but not for its sum, which is 5.
            weightSum += std::max(0, config.challengeRarityWeights[i]);
        }
        if (weightSum <= 0) Add(doc, "/challengeRarityWeights", "weights must not sum to 0");
        if (config.timeFrames.empty()) Add(doc, "/timeFrames", "must not be empty");
        Ascending(doc, "/timeFrames", config.timeFrames);
        // Prices and time frames are matched by count alone; the prices themselves are not
        // checked.
        if (config.multipliersByFrame.size() != config.timeFrames.size())
            Add(doc, "/multipliersByFrame", "needs one price per time frame");
        if (config.gohStatsMultipliers.empty()) Add(doc, "/gohStatsMultipliers", "must not be empty");

        // These three sections may be absent. Each is tested before it is dereferenced, and an
        // absent one gives a single problem instead of one per field.
        if (!config.demonLevelCosts) {
            Add(doc, "/demonLevelCosts", "is missing");
        } else {
            CheckLevelCosts(*config.demonLevelCosts);
        }
        if (!config.floatingBarrels) {
            Add(doc, "/floatingBarrels", "is missing");
        } else {
            const auto& barrels = *config.floatingBarrels;
            // The size is tested first, so the short-circuit keeps the index accesses within the
            // list. The minimum must be strictly smaller because the maximum is exclusive: [5, 5)
            // would contain no value.
            if (barrels.frequencyRange.size() != 2 || barrels.frequencyRange[0] >= barrels.frequencyRange[1] ||
                barrels.frequencyRange[0] < 0)
                Add(doc, "/floatingBarrels/frequencyRange", "must be [minimum, maximum) with 0 <= minimum < maximum");
            if (barrels.secondsBetweenAirplanes < 0) Add(doc, "/floatingBarrels/secondsBetweenAirplanes", "must not be negative");
            if (barrels.segmentsByLevel.empty()) Add(doc, "/floatingBarrels/segmentsByLevel", "must not be empty");
            if (barrels.segmentsByLevel.size() > 4) Add(doc, "/floatingBarrels/segmentsByLevel", "has more than 4 reward tiers");
            Ascending(doc, "/floatingBarrels/segmentsByLevel", barrels.segmentsByLevel);
        }
        if (!config.mapParticles) {
            Add(doc, "/mapParticles", "is missing");
        } else {
            const auto& particles = *config.mapParticles;
            // Unlike the barrels' range, this one includes its maximum, so equal ends are valid
            // and mean a fixed delay.
            if (particles.delayBetweenParticles.size() != 2 ||
                particles.delayBetweenParticles[0] > particles.delayBetweenParticles[1] ||
                particles.delayBetweenParticles[0] < 0)
                Add(doc, "/mapParticles/delayBetweenParticles", "must be [minimum, maximum] with 0 <= minimum <= maximum");
        }
    }

    // Compares the cost and reward tables with the levels the demons really have, so their
    // required length depends on the demons document as well as on the global config.
    void CheckLevelCosts(const DemonLevelData& costs) {
        constexpr std::string_view doc = TitleDataLayout::GlobalConfigKey;
        static constexpr std::array<std::string_view, 4> rarityNames{"Common", "Rare", "Epic", "Legendary"};
        if (costs.currencyType < 0 || costs.currencyType > 5)
            Add(doc, "/demonLevelCosts/currencyType", "is not a currency type (0-5)");
        for (int rarity = 0; rarity < 4; ++rarity) {
            // The highest level count among the demons of this rarity, measured by destructionA,
            // the same list CheckDemons uses as the measure of a demon's levels.
            size_t levelCap = 0;
            for (const auto& demon : meta.demons) {
                if (demon.rarity == rarity) levelCap = std::max(levelCap, demon.destructionA.size());
            }
            // A rarity without demons, or whose demons have no levels, needs no table entries.
            if (levelCap == 0) continue;
            const std::string name(rarityNames[static_cast<size_t>(rarity)]);
            // Level L → L+1 reads entry L; reaching level L reads XP entry L.
            if (costs.GetDemonCardCosts(rarity).size() + 1 < levelCap)
                Add(doc, "/demonLevelCosts/cardCost" + name, "needs an entry for each level-up of its demons");
            // With a cap of 10 there are 9 level-ups, so 9 cost entries are enough, while the XP
            // table below needs 10. Adding 1 to the size instead of subtracting it from the cap
            // keeps the unsigned arithmetic clear of wrapping below 0.
            if (costs.GetCurrencyCosts(rarity).size() + 1 < levelCap)
                Add(doc, "/demonLevelCosts/currencyCost" + name, "needs an entry for each level-up of its demons");
            if (costs.GetXPRewards(rarity).size() < levelCap)
                Add(doc, "/demonLevelCosts/xpReward" + name, "needs an entry for each level of its demons");
        }
    }

    void CheckTechs() {
        constexpr std::string_view doc = TitleDataLayout::TechsKey;
        Unique(doc, "/techs", meta.techs, [](const MetaTechData& t) { return t.techID; }, "techID");
        // Shared by all techs, so an effect id must be unique in the whole document and not just
        // within its tech. The stored path lets the message name the first use.
        std::map<int, std::string> effects;
        for (size_t i = 0; i < meta.techs.size(); ++i) {
            const auto& tech = meta.techs[i];
            const auto path = Index("/techs", i);
            Text(doc, Key(path, "name"), tech.name);
            Text(doc, Key(path, "description"), tech.description);
            if (tech.techEffects.empty()) Add(doc, Key(path, "techEffects"), "a tech needs at least one effect");
            for (size_t e = 0; e < tech.techEffects.size(); ++e) {
                const auto& effect = tech.techEffects[e];
                const auto effectPath = Index(Key(path, "techEffects"), e);
                const auto [it, fresh] = effects.try_emplace(effect.effectId, effectPath);
                if (!fresh) Add(doc, Key(effectPath, "effectId"), "duplicate effect id, first used at " + it->second);
                if (effect.targetType < 0 || effect.targetType > 11)
                    Add(doc, Key(effectPath, "targetType"), "is not a tech target type (0-11)");
                if (effect.applicationMethod < 0 || effect.applicationMethod > 2)
                    Add(doc, Key(effectPath, "applicationMethod"), "is not an application method (0-2)");
                // The valid range of techEffectType depends on the target: 0-7 for target type 10
                // and 0-4 for types up to 4. For the other target types the value is not checked,
                // so type 7 with effect type 99 passes this test.
                const int statCount = effect.targetType == 10 ? 8 : 5;
                if ((effect.targetType <= 4 || effect.targetType == 10) &&
                    (effect.techEffectType < 0 || effect.techEffectType >= statCount))
                    Add(doc, Key(effectPath, "techEffectType"),
                        effect.targetType == 10 ? "is not a gate stat (0-7)" : "is not a demon stat (0-4)");
                if (effect.effectFrequency < 0) Add(doc, Key(effectPath, "effectFrequency"), "must not be negative");
                if (effect.durationInTurns < 0) Add(doc, Key(effectPath, "durationInTurns"), "must not be negative");
                if (effect.techCost < 0) Add(doc, Key(effectPath, "techCost"), "must not be negative");
            }
        }
    }

    void CheckDemons() {
        constexpr std::string_view doc = TitleDataLayout::DemonsKey;
        Unique(doc, "/demons", meta.demons, [](const MetaDemonData& d) { return d.id; }, "id");
        for (size_t i = 0; i < meta.demons.size(); ++i) {
            const auto& demon = meta.demons[i];
            const auto path = Index("/demons", i);
            Text(doc, Key(path, "name"), demon.name);
            Text(doc, Key(path, "description"), demon.description);
            // The demon card shows the rarity's and the clan's enumeration names as keys.
            static constexpr std::array<const char*, 4> rarityKeys{"Common", "Rare", "Epic", "Legendary"};
            static constexpr std::array<const char*, 3> clanKeys{"destroyer", "corruptor", "wanderer"};
            // The range test must come before the lookup, because the rarity is used as an index
            // into the key table.
            if (demon.rarity < 0 || demon.rarity > 3) {
                Add(doc, Key(path, "rarity"), "is not a rarity (0-3)");
            } else {
                Text(doc, Key(path, "rarity"), rarityKeys[static_cast<size_t>(demon.rarity)]);
            }
            // Clan -1 is valid but has no name to look up, so only 0 to 2 go on to the
            // localization check.
            if (demon.clanId < -1 || demon.clanId > 2) {
                Add(doc, Key(path, "clanId"), "is not a clan (-1-2)");
            } else if (demon.clanId >= 0) {
                Text(doc, Key(path, "clanId"), clanKeys[static_cast<size_t>(demon.clanId)]);
            }
            // destructionA sets the level count, and the other per-level lists must match it. If
            // it has 5 entries and goldReward has 4, the problem is reported at goldReward, even
            // if destructionA is the list with the wrong length.
            const size_t levels = demon.destructionA.size();
            if (levels == 0) Add(doc, Key(path, "destructionA"), "a demon needs at least one level");
            const auto sameLength = [&](std::string_view field, size_t size) {
                if (size != levels) Add(doc, Key(path, field), "needs one entry per level (" + std::to_string(levels) + ")");
            };
            sameLength("destructionB", demon.destructionB.size());
            sameLength("corruptionA", demon.corruptionA.size());
            sameLength("corruptionB", demon.corruptionB.size());
            sameLength("corruptionC", demon.corruptionC.size());
            sameLength("goldReward", demon.goldReward.size());
            sameLength("heatDamage", demon.heatDamage.size());
            sameLength("lifeTimes", demon.lifeTimes.size());
            for (size_t l = 0; l < demon.lifeTimes.size(); ++l) {
                if (demon.lifeTimes[l] <= 0) Add(doc, Index(Key(path, "lifeTimes"), l), "a lifetime must be positive");
            }
            const auto& tiers = demon.metaTechTree.tiers;
            for (size_t t = 0; t < tiers.size(); ++t) {
                const auto tierPath = Index(Key(path, "metaTechTree/tiers"), t);
                if (tiers[t].techIds.empty()) Add(doc, Key(tierPath, "techIds"), "a tier needs at least one tech");
                for (size_t k = 0; k < tiers[t].techIds.size(); ++k) {
                    // A tier refers to techs by id, and the id set was filled from the techs
                    // document in the constructor.
                    if (!techIds.contains(tiers[t].techIds[k]))
                        Add(doc, Index(Key(tierPath, "techIds"), k),
                            "tech " + std::to_string(tiers[t].techIds[k]) + " does not exist");
                }
            }
        }
    }

    void CheckZones() {
        constexpr std::string_view doc = TitleDataLayout::ZonesKey;
        Unique(doc, "/zones", meta.zones, [](const MetaZoneData& z) { return z.id; }, "id");
        // Maps each cell to the first zone that lists it, across all zones. Later zones are
        // reported against that owner and do not replace it.
        std::map<Cell, std::string> owners;
        for (size_t i = 0; i < meta.zones.size(); ++i) {
            const auto& zone = meta.zones[i];
            const auto path = Index("/zones", i);
            if (zone.id.empty()) Add(doc, Key(path, "id"), "must not be empty");
            if (zone.population <= 0) Add(doc, Key(path, "population"), "must be positive");
            for (const auto& [field, value] : {std::pair<std::string_view, int>{"cultureA", zone.cultureA},
                                               {"militaryA", zone.militaryA}}) {
                if (value < 0) Add(doc, Key(path, field), "must not be negative");
            }
            const auto cells = ParseSquares(doc, Key(path, "squares"), zone.squares, zone.id);
            if (cells.empty()) Add(doc, Key(path, "squares"), "a zone needs at least one cell");
            // Cells of this zone only. It separates a cell repeated within the zone from one
            // shared with another zone: "A1:B2,B2" repeats (2,2), which is reported here and then
            // skipped, so the zone is not also said to overlap itself.
            std::set<Cell> own;
            for (const auto& cell : cells) {
                if (!own.insert(cell).second) {
                    // The map shows such a cell once; the zone's per-cell shading expects it once.
                    Add(doc, Key(path, "squares"),
                        "zone " + Quote(zone.id) + " lists cell (" + std::to_string(cell.first) + "," +
                            std::to_string(cell.second) + ") more than once");
                    continue;
                }
                const auto [it, fresh] = owners.try_emplace(cell, zone.id);
                if (!fresh)
                    Add(doc, Key(path, "squares"),
                        "cell (" + std::to_string(cell.first) + "," + std::to_string(cell.second) +
                            ") also belongs to zone " + Quote(it->second));
            }
        }
    }

    // Expands a list such as "C4,A1:B2" into cells, here (3,4), (1,1), (1,2), (2,1) and (2,2). A
    // bad item is reported and dropped while the rest is still expanded, so the result may be
    // partial. Repeated cells are kept for CheckZones to find.
    std::vector<Cell> ParseSquares(std::string_view doc, const std::string& path, const std::string& squares,
                                   const std::string& zoneId) {
        std::vector<Cell> cells;
        const auto inMap = [&](Cell cell, std::string_view item) {
            if (cell.first < 0 || cell.first >= ContentValidator::MapColumns || cell.second < 0 ||
                cell.second >= ContentValidator::MapRows) {
                // The message spells out the map size, while the test reads MapColumns and
                // MapRows; a change of the constants must be carried over to this text.
                Add(doc, path, "zone " + Quote(zoneId) + ": " + Quote(item) + " lies outside the 80x40 map");
                return false;
            }
            return true;
        };
        // Without this return, SplitAt would deliver one empty item and the zone would get a
        // second message about a bad cell reference besides the one about having no cells.
        if (squares.empty()) return cells;
        for (const auto item : SplitAt(squares, ',')) {
            const auto pieces = SplitAt(item, ':');
            if (pieces.size() > 2) {
                Add(doc, path, Quote(item) + " has more than one colon");
                continue;
            }
            const auto first = ParseCellReference(pieces[0]);
            // A single reference is treated as a range whose two corners are the same cell.
            const auto last = pieces.size() == 2 ? ParseCellReference(pieces[1]) : first;
            if (!first || !last) {
                Add(doc, path, Quote(item) + " is not a cell reference like C4 or a range like A1:B2");
                continue;
            }
            // The corners must run from the upper left to the lower right in both directions:
            // "B2:A1" and "A2:B1" are both rejected rather than reordered.
            if (last->first < first->first || last->second < first->second) {
                Add(doc, path, Quote(item) + " is an empty range");
                continue;
            }
            // Both corners inside the map mean that the whole rectangle is. The test has to come
            // before the loops, since it also bounds them to the size of the map; a range like
            // A1:ZZ99999 would otherwise be expanded cell by cell.
            if (!inMap(*first, item) || !inMap(*last, item)) continue;
            for (int x = first->first; x <= last->first; ++x) {
                for (int y = first->second; y <= last->second; ++y) cells.emplace_back(x, y);
            }
        }
        return cells;
    }

    void CheckGates() {
        constexpr std::string_view doc = TitleDataLayout::GohKey;
        Unique(doc, "/goh", meta.goh, [](const MetaGoHData& g) { return g.id; }, "id");
        for (size_t i = 0; i < meta.goh.size(); ++i) {
            const auto& gate = meta.goh[i];
            const auto path = Index("/goh", i);
            Text(doc, Key(path, "name"), gate.name);
            Text(doc, Key(path, "eventDescription"), gate.eventDescription);
            Text(doc, Key(path, "zonesDescription"), gate.zonesDescription);
            if (gate.rarity < 0 || gate.rarity > 3) Add(doc, Key(path, "rarity"), "is not a rarity (0-3)");

            if (gate.zones.empty()) Add(doc, Key(path, "zones"), "a gate needs at least one zone");
            // Holds the zone ids the gate lists, including those that do not exist. The waves are
            // checked against this set, so an unknown zone is reported once at the gate and not
            // again for each wave that uses it.
            std::set<std::string> own;
            for (size_t z = 0; z < gate.zones.size(); ++z) {
                if (!zoneIds.contains(gate.zones[z]))
                    Add(doc, Index(Key(path, "zones"), z), "zone " + Quote(gate.zones[z]) + " does not exist");
                if (!own.insert(gate.zones[z]).second) Add(doc, Index(Key(path, "zones"), z), "zone listed twice");
            }

            std::optional<Utility::DateTime> previous;
            std::optional<Utility::DateTime> close;
            // The order of this list is the required order of the dates. The pairs refer to the
            // gate's strings and do not copy them.
            for (const auto& [field, text] :
                 {std::pair<std::string_view, const std::string&>{"timeCreate", gate.timeCreate},
                  {"timeOpen", gate.timeOpen},
                  {"timeClose", gate.timeClose},
                  {"timeDestroy", gate.timeDestroy}}) {
                const auto date = DateSerializer::DateFromString(text);
                if (!date) {
                    Add(doc, Key(path, field), Quote(text) + " is not a yyyyMMddHHmm date");
                    // A malformed date leaves previous as it was, so the next date is compared
                    // with the last readable one.
                    continue;
                }
                // Equal dates are allowed. An early date still becomes the new reference: with
                // days 10, 5 and 7, only the 5 is reported.
                if (previous && *date < *previous) Add(doc, Key(path, field), "is earlier than the date before it");
                previous = date;
                // Stays empty when timeClose is malformed, and the waves are then not compared
                // with it.
                if (field == "timeClose") close = date;
            }

            if (gate.slots.empty()) Add(doc, Key(path, "slots"), "a gate needs at least one slot");
            for (size_t s = 0; s < gate.slots.size(); ++s) {
                const auto& slot = gate.slots[s];
                const auto slotPath = Index(Key(path, "slots"), s);
                if (slot.minDemonLevel > slot.maxDemonLevel + 1)
                    Add(doc, slotPath, "the level range accepts no demon");
                for (size_t b = 0; b < slot.bannedDemonIds.size(); ++b) {
                    // Bans refer to demons by id, so an id missing from the demons document is
                    // reported at its place in the list.
                    if (!demonIds.contains(slot.bannedDemonIds[b]))
                        Add(doc, Index(Key(slotPath, "bannedDemonIds"), b),
                            "demon " + std::to_string(slot.bannedDemonIds[b]) + " does not exist");
                }
            }

            if (gate.waves.empty()) Add(doc, Key(path, "waves"), "a gate needs at least one wave");
            for (size_t w = 0; w < gate.waves.size(); ++w) {
                const auto& wave = gate.waves[w];
                const auto wavePath = Index(Key(path, "waves"), w);
                const auto start = DateSerializer::DateFromString(wave.timeStart);
                if (!start) {
                    Add(doc, Key(wavePath, "timeStart"), Quote(wave.timeStart) + " is not a yyyyMMddHHmm date");
                } else if (close && *start >= *close) {
                    Add(doc, Key(wavePath, "timeStart"), "starts after the gate has closed");
                }
                if (wave.zones.empty()) Add(doc, Key(wavePath, "zones"), "a wave needs at least one zone");
                for (size_t z = 0; z < wave.zones.size(); ++z) {
                    if (!own.contains(wave.zones[z]))
                        Add(doc, Index(Key(wavePath, "zones"), z),
                            "zone " + Quote(wave.zones[z]) + " is not one of the gate's zones");
                }
            }

            // Written as a negated comparison so that a NaN, for which every ordering test is
            // false, would be reported as well.
            if (!(gate.corruptionLimitMultiplier > 0)) Add(doc, Key(path, "corruptionLimitMultiplier"), "must be positive");
            if (gate.heatCap <= 0) Add(doc, Key(path, "heatCap"), "must be positive");
            // Both ends are allowed: with a heatCap of 100, a starting heat of 0 or 100 passes and
            // 101 does not.
            if (gate.startingHeat < 0 || gate.startingHeat > gate.heatCap)
                Add(doc, Key(path, "startingHeat"), "must lie within 0 and heatCap");
            if (gate.startingCorruption < 0) Add(doc, Key(path, "startingCorruption"), "must not be negative");
            if (gate.rewards.size() != 3) Add(doc, Key(path, "rewards"), "needs three rewards (half, three quarters, all)");
            // Goes through the entries that exist, whatever their number, so a wrong count and an
            // empty name can both be reported.
            for (size_t r = 0; r < gate.rewards.size(); ++r) {
                if (gate.rewards[r].empty()) Add(doc, Index(Key(path, "rewards"), r), "must name a catalog item");
            }
            // The heat cap must be at least the number of gate techs: 3 techs with a cap of 2 are
            // reported, and with a cap of 3 they pass.
            if (!gate.techIds.empty() && static_cast<size_t>(gate.heatCap) < gate.techIds.size())
                Add(doc, Key(path, "heatCap"), "is smaller than the number of gate techs");
            for (size_t t = 0; t < gate.techIds.size(); ++t) {
                if (!techIds.contains(gate.techIds[t]))
                    Add(doc, Index(Key(path, "techIds"), t), "tech " + std::to_string(gate.techIds[t]) + " does not exist");
            }
        }
    }

    void CheckChallenges() {
        constexpr std::string_view doc = TitleDataLayout::ChallengesKey;
        const auto& list = meta.challenges.challengesMetaData;
        Unique(doc, "/challengesMetaData", list, [](const ChallengeMetaData& c) { return c.challengeId; }, "challengeId");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& challenge = list[i];
            const auto path = Index("/challengesMetaData", i);
            Text(doc, Key(path, "title"), challenge.title);
            Text(doc, Key(path, "description"), challenge.description);
            if (challenge.challengeType < 0 || challenge.challengeType > 1)
                Add(doc, Key(path, "challengeType"), "is not a challenge type (0 kills, 1 summons)");
            if (challenge.quantity.size() != 4) Add(doc, Key(path, "quantity"), "needs one entry per rarity (4)");
            // Loops over the actual length, not over 4, so a list that is too short is reported
            // above without being read past its end.
            for (size_t r = 0; r < challenge.quantity.size(); ++r) {
                if (challenge.quantity[r] <= 0) Add(doc, Index(Key(path, "quantity"), r), "must be positive");
            }
            if (challenge.expReward.size() != 4) Add(doc, Key(path, "expReward"), "needs one entry per rarity (4)");
            if (challenge.rewardItemId.size() != 4) Add(doc, Key(path, "rewardItemId"), "needs one entry per rarity (4)");
            for (size_t r = 0; r < challenge.rewardItemId.size(); ++r) {
                if (challenge.rewardItemId[r].empty()) Add(doc, Index(Key(path, "rewardItemId"), r), "must name a catalog item");
            }
            // -1 stands for any demon and must be let through before the lookup, since it need not
            // be an id in the set. The gate test below works the same way.
            if (challenge.demonId != -1 && !demonIds.contains(challenge.demonId))
                Add(doc, Key(path, "demonId"), "demon " + std::to_string(challenge.demonId) + " does not exist");
            if (challenge.clanId < -1 || challenge.clanId > 2) Add(doc, Key(path, "clanId"), "is not a clan (-1-2)");
            if (challenge.gohId != -1 && !gateIds.contains(challenge.gohId))
                Add(doc, Key(path, "gohId"), "gate " + std::to_string(challenge.gohId) + " does not exist");
            if (challenge.timeLimit != -1 && challenge.timeLimit <= 0)
                Add(doc, Key(path, "timeLimit"), "must be -1 (no limit) or positive");
        }
    }

    // Reports keys that occur twice and translations whose placeholders differ. Findings are filed
    // under the first of the localization keys, with the item's index in the loaded list as the
    // path.
    void CheckLocalization() {
        constexpr std::string_view doc = TitleDataLayout::LocalizationDataKeys[0];
        const auto& items = meta.localizationData.items;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto path = Index("/items", i);
            // at() cannot throw here, because the constructor entered the key of every item in the
            // map.
            const auto first = localization.at(items[i].key);
            if (first != i) {
                Add(doc, Key(path, "key"), Quote(items[i].key) + " repeats item " + std::to_string(first) + " and is never shown");
                // A repeated item is never shown, so its placeholders are not compared.
                continue;
            }
            if (Placeholders(items[i].eng) != Placeholders(items[i].esp))
                Add(doc, Key(path, "esp"), "placeholders differ from the English text");
        }
    }

    // Refers to the caller's data, which must stay unchanged during the run, because the indexes
    // below are built once and not refreshed.
    const MetaData& meta;
    std::set<int> demonIds, gateIds, techIds;
    std::set<std::string> zoneIds;
    std::map<std::string, size_t> localization;
    std::vector<ContentProblem> problems;
};

}  // namespace

// The temporary Checker lives until the end of the statement, long enough for Run to move the
// findings into the result. Nothing is kept between calls.
std::vector<ContentProblem> ContentValidator::Validate(const MetaData& metaData) { return Checker(metaData).Run(); }

}  // namespace InGameData
