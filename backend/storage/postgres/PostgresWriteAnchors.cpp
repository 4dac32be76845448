#include "backend/storage/postgres/PostgresWriteAnchors.h"

#include "backend/storage/postgres/PostgresStatement.h"

namespace Backend::Storage {

void PostgresWriteAnchors::Note(const char* family, std::string_view key) {
    if (noting) anchors.emplace(family, std::string(key));
}

void PostgresWriteAnchors::Queue(PostgresConnection& connection) const {
    // An update, not a lock: under snapshot isolation only a changed row makes a concurrent
    // transaction that also changes it fail. One plain statement per anchor (most transactions
    // have one), all in the COMMIT's round trip.
    for (const auto& [family, key] : anchors) {
        PostgresStatement s(connection,
                            "INSERT INTO write_anchors (family, key, writes) VALUES ($1, $2, 1) "
                            "ON CONFLICT (family, key) DO UPDATE SET writes = write_anchors.writes + 1");
        s.Bind(family).Bind(key);
        s.Queue();
    }
}

}  // namespace Backend::Storage
