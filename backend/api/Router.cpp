/*
 * Keeps the operations in an ordered map keyed by family and name, filled by Add and then looked
 * up by exact match.
 */
#include "backend/api/Router.h"

#include <cassert>

namespace Backend::Api {

void Router::Add(ApiFamily family, std::string operation, AuthRequirement auth, OperationHandler handler) {
    // operation is copied here because the key below takes the original by move.
    Route route{family, operation, auth, std::move(handler)};
    [[maybe_unused]] auto [it, inserted] = routes.emplace(std::make_pair(family, std::move(operation)), std::move(route));
    assert(inserted && "operation registered twice");
}

const Route* Router::Find(ApiFamily family, std::string_view operation) const {
    auto it = routes.find(std::make_pair(family, std::string(operation)));
    return it == routes.end() ? nullptr : &it->second;
}

// Ordered by family, then name. The pointers lead into the map and stay valid as routes are added,
// since map nodes do not move.
std::vector<const Route*> Router::Routes() const {
    std::vector<const Route*> list;
    list.reserve(routes.size());
    for (const auto& entry : routes) list.push_back(&entry.second);
    return list;
}

std::string_view ToString(ApiFamily family) {
    switch (family) {
        case ApiFamily::Client: return "Client";
        case ApiFamily::Admin: return "Admin";
        case ApiFamily::Server: return "Server";
    }
    return "Client";
}

}  // namespace Backend::Api
