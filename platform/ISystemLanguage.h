// ISystemLanguage: the device's language as the game's localization names it ("eng", "esp").
//
// Main thread only. FixedSystemLanguage is the fake.
#pragma once

#include <string>

namespace Platform {

class ISystemLanguage {
public:
    virtual ~ISystemLanguage() = default;
    virtual std::string Language() const = 0;
};

class FixedSystemLanguage final : public ISystemLanguage {
public:
    explicit FixedSystemLanguage(std::string language) : language(std::move(language)) {}
    std::string Language() const override { return language; }

private:
    std::string language;
};

}  // namespace Platform
