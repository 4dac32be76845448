// DocumentReader: typed reads of one JSON object's members, noting every problem under the
// member's path ("Catalog[3].ItemId") instead of stopping at the first.
//
// Null and absent are the same (PlayFab clients send both). Used by the economy's document
// parsers for Admin requests and content files alike; one reader per object, one thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/CoreError.h"
#include "backend/core/economy/CatalogItemData.h"

namespace Backend::Economy {

// Path → messages; becomes the errorDetails of one InvalidParams error.
using DocumentProblems = std::map<std::string, std::vector<std::string>>;

class DocumentReader {
public:
    // `node` must outlive the reader. A non-object node is noted as a problem at `path`.
    DocumentReader(const nlohmann::json& node, std::string path, DocumentProblems& problems);

    bool IsObject() const { return node.is_object(); }
    std::string String(std::string_view field);
    // Absent, null and "" are noted as missing.
    std::string RequiredString(std::string_view field);
    bool Bool(std::string_view field);
    // Integers within [min, max]; nullopt when absent (or bad, which is noted).
    std::optional<int64_t> Integer(std::string_view field, int64_t min, int64_t max);
    std::vector<std::string> StringList(std::string_view field);
    CurrencyAmounts Amounts(std::string_view field);
    // The member as it is; nullptr when absent or null.
    const nlohmann::json* Raw(std::string_view field) const;
    std::string PathOf(std::string_view field) const;

    void Fail(std::string_view field, std::string message);
    // Notes every member no read above asked for (nor named in `alsoKnown`): in a content file
    // that is a misspelt field, which would otherwise be dropped without a word.
    void FailUnknownFields(std::initializer_list<std::string_view> alsoKnown = {});

private:
    const nlohmann::json& node;
    std::string path;
    DocumentProblems& problems;
    mutable std::vector<std::string> asked;
};

// One InvalidParams error listing every problem. Precondition: problems is not empty.
CoreError ProblemsToError(const DocumentProblems& problems);

// Ids (items, tables, stores, catalog versions): 1…128 characters, no control characters.
bool IsValidContentId(std::string_view id);

}  // namespace Backend::Economy
