// The storage contract suite runs the same cases against every Database implementation.
//
// An implementation joins by registering a factory from its own test source:
//   static Backend::Testing::StorageFactoryRegistration registration{"postgres", [] { … }};
// Each call of Create must return a fresh, migrated, empty database (or nullptr to skip, e.g.
// when the server it needs is not configured). Registration happens during static
// initialisation; the suite reads the list when GoogleTest registers its tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/storage/Database.h"

namespace Backend::Testing {

struct StorageFactory {
    std::string Name;
    std::function<std::unique_ptr<Storage::Database>()> Create;
};

std::vector<StorageFactory>& StorageFactories();

struct StorageFactoryRegistration {
    StorageFactoryRegistration(std::string name, std::function<std::unique_ptr<Storage::Database>()> create) {
        StorageFactories().push_back(StorageFactory{std::move(name), std::move(create)});
    }
};

}  // namespace Backend::Testing
