#include "bench/support/BenchScreens.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace BenchSupport {

std::string MergedScreenTexts(const std::filesystem::path& contentDir) {
    nlohmann::json merged = {{"items", nlohmann::json::array()}};
    for (const char* file : {"title/localization.json", "title/localization_5.json"}) {
        std::ifstream in(contentDir / file);
        std::stringstream text;
        text << in.rdbuf();
        for (const auto& item : nlohmann::json::parse(text.str()).at("items")) merged["items"].push_back(item);
    }
    return merged.dump();
}

}  // namespace BenchSupport
