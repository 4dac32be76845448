// TestDirectory: a fresh directory under the system temp dir, removed with everything in it
// when the object goes away. One per test.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace Backend::Testing {

class TestDirectory {
public:
    TestDirectory() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("umbrak-backend-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TestDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::string File(const std::string& name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

}  // namespace Backend::Testing
