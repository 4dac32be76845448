// LocalizationData: localized texts, one document per title-data key "localization",
// "localization_2" … "localization_5"; the game appends their items in key order. When a key
// occurs twice, the earlier entry wins.
//
// Plain records; read-only after loading, any thread.
#pragma once

#include <string>
#include <vector>

namespace InGameData {

struct LocalizationEntry {
    std::string key;
    std::string eng;
    std::string esp;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("key", self.key);
        v.Field("eng", self.eng);
        v.Field("esp", self.esp);
    }
};

struct LocalizationData {
    std::vector<LocalizationEntry> items;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("items", self.items);
    }
};

}  // namespace InGameData
