// PostgresWriteAnchors: the anchor rows one read-write transaction writes at its commit.
//
// Snapshot isolation lets two transactions commit that each changed only rows the other read
// (two receipts of one player redeemed at once, each starting a stack of the same item; two
// players taking one display name; a drop table uploaded naming an item another upload
// removes). The stores note here what their reads and writes depend on — the player of every
// per-player call, the display name of a uniqueness lookup, the economy content of a content
// write — and PostgresDatabase writes one row per noted anchor just before COMMIT. Two
// concurrent transactions that noted a common anchor then change the same row, so PostgreSQL
// lets only one of them commit and the other reruns; transactions of different players share
// no anchor and never wait for each other.
//
// One per run of a transaction's work, on its thread. Read-only transactions note nothing.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace Backend::Storage {

class PostgresConnection;

class PostgresWriteAnchors {
public:
    explicit PostgresWriteAnchors(bool noting) : noting(noting) {}

    void Player(std::string_view playFabId) { Note("player", playFabId); }
    void DisplayName(std::string_view displayName) { Note("display_name", displayName); }
    // Noted by writes of currencies, catalogs, stores and drop tables only: uploads check what
    // other uploads change (a bundle's items, a table's entries), while a purchase only reads
    // them and must not wait for every other purchase.
    void EconomyContent() { Note("economy_content", ""); }

    bool Empty() const { return anchors.empty(); }
    // Queues the write of every noted anchor, in key order so that two
    // transactions sharing several anchors take their row locks in the same order.
    void Queue(PostgresConnection& connection) const;

private:
    void Note(const char* family, std::string_view key);

    bool noting;
    std::set<std::pair<std::string, std::string>> anchors;  // (family, key)
};

}  // namespace Backend::Storage
