#include "backend/storage/postgres/PostgresWriteAnchors.h"

#include <vector>

#include "backend/storage/postgres/PostgresStatement.h"

namespace Backend::Storage {

void PostgresWriteAnchors::Note(const char* family, std::string_view key) {
    if (noting) anchors.emplace(family, std::string(key));
}

void PostgresWriteAnchors::Queue(PostgresConnection& connection) const {
    if (anchors.empty()) return;
    std::vector<std::string> families;
    std::vector<std::string> keys;
    families.reserve(anchors.size());
    keys.reserve(anchors.size());
    for (const auto& [family, key] : anchors) {
        families.push_back(family);
        keys.push_back(key);
    }
    // An update, not a lock: under snapshot isolation only a changed row makes a concurrent
    // transaction that also changes it fail.
    PostgresStatement s(
        connection,
        "INSERT INTO write_anchors (family, key, writes) "
        "SELECT family, key, 1 FROM unnest($1::text[], $2::text[]) WITH ORDINALITY AS a(family, key, n) "
        "ORDER BY n ON CONFLICT (family, key) DO UPDATE SET writes = write_anchors.writes + 1");
    s.BindTextArray(families).BindTextArray(keys);
    s.Queue();
}

}  // namespace Backend::Storage
