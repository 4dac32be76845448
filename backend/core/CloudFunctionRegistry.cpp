/*
 * Keeps cloud functions in a map sorted by name: Register fills it, and Find hands out pointers
 * into it that later registrations leave valid.
 */
#include "backend/core/CloudFunctionRegistry.h"

#include <cassert>

namespace Backend {

void CloudFunctionRegistry::Register(std::string name, CloudFunction function) {
    // The attribute prevents an unused-variable warning where NDEBUG removes the assert.
    [[maybe_unused]] auto [it, inserted] = functions.emplace(std::move(name), std::move(function));
    assert(inserted && "cloud function registered twice");
}

const CloudFunction* CloudFunctionRegistry::Find(std::string_view name) const {
    auto it = functions.find(name);
    return it == functions.end() ? nullptr : &it->second;
}

std::vector<std::string> CloudFunctionRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(functions.size());
    for (const auto& entry : functions) names.push_back(entry.first);
    return names;
}

}  // namespace Backend
