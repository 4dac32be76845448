// The backend suites' temporary directory (see tests/support/TempDirectory.h).
#pragma once

#include "tests/support/TempDirectory.h"

namespace Backend::Testing {

struct TestDirectory : UmbrakTesting::TempDirectory {
    TestDirectory() : UmbrakTesting::TempDirectory("umbrak-backend") {}
};

}  // namespace Backend::Testing
