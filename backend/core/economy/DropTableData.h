// DropTableData: a random result table — weighted nodes, each an item or another table.
//
// Plain value. Weights are positive; a draw picks a node with probability weight / total.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Backend::Economy {

enum class DropNodeType { ItemId, TableId };

struct DropTableNodeData {
    DropNodeType ResultItemType = DropNodeType::ItemId;
    std::string ResultItem;
    int32_t Weight = 1;
};

struct DropTableData {
    std::string TableId;
    std::vector<DropTableNodeData> Nodes;
};

}  // namespace Backend::Economy
