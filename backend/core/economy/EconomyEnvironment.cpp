#include "backend/core/economy/EconomyEnvironment.h"

#include <charconv>

#include "backend/core/economy/EconomySettings.h"

namespace Backend::Economy {

namespace {

CoreError Bad(const char* name, const std::string& what) {
    return CoreError(ErrorKind::InvalidParams, std::string(name) + " " + what);
}

bool IsCode(const std::string& code) {
    if (code.size() != 2) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

Status ReadCodes(const char* name, const std::string& text, std::vector<std::string>& codes) {
    if (text.empty()) return Status::Success();
    std::vector<std::string> list;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string code = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!IsCode(code)) return Bad(name, "must list two-character currency codes separated by commas");
        list.push_back(code);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    codes = std::move(list);
    return Status::Success();
}

// "GO:500000,MA:10000": code and amount pairs, the whole cap table.
Status ReadCaps(const char* name, const std::string& text, std::map<std::string, int64_t>& caps) {
    if (text.empty()) return Status::Success();
    std::map<std::string, int64_t> table;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string entry = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t colon = entry.find(':');
        int64_t amount = -1;
        if (colon != std::string::npos) {
            const char* first = entry.data() + colon + 1;
            const char* last = entry.data() + entry.size();
            auto [end, error] = std::from_chars(first, last, amount);
            if (error != std::errc() || end != last || first == last) amount = -1;
        }
        if (colon == std::string::npos || !IsCode(entry.substr(0, colon)) || amount < 0 || amount > 2'147'483'647 ||
            !table.emplace(entry.substr(0, colon), amount).second)
            return Bad(name, "must list CODE:AMOUNT pairs separated by commas (for example GO:500000,MA:10000), each "
                             "code once, amounts from 0 to 2147483647");
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    caps = std::move(table);
    return Status::Success();
}

}  // namespace

Status ReadEconomyEnvironment(EconomySettings& settings, const std::function<std::string(const char*)>& lookup) {
    if (std::string key = lookup("UMBRAK_DEV_RECEIPT_PUBLIC_KEY"); !key.empty()) {
        if (key.size() != 64 || key.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return Bad("UMBRAK_DEV_RECEIPT_PUBLIC_KEY", "must be 64 hex digits");
        settings.DevelopmentReceiptPublicKey = key;
    }
    if (std::string package = lookup("UMBRAK_GOOGLE_PLAY_PACKAGE"); !package.empty())
        settings.GooglePlayPackageName = package;
    if (Status s = ReadCodes("UMBRAK_CLIENT_ADDABLE_CURRENCIES", lookup("UMBRAK_CLIENT_ADDABLE_CURRENCIES"),
                             settings.ClientAddableCurrencies);
        !s)
        return s;
    if (Status s = ReadCodes("UMBRAK_CLIENT_SUBTRACTABLE_CURRENCIES", lookup("UMBRAK_CLIENT_SUBTRACTABLE_CURRENCIES"),
                             settings.ClientSubtractableCurrencies);
        !s)
        return s;
    if (std::string text = lookup("UMBRAK_CLIENT_MAX_ADD_PER_CALL"); !text.empty()) {
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 0)
            return Bad("UMBRAK_CLIENT_MAX_ADD_PER_CALL", "must be a whole number from 0 to 2147483647");
        settings.ClientMaxAddPerCall = value;
    }
    if (Status s = ReadCaps("UMBRAK_CLIENT_DAILY_ADD_CAPS", lookup("UMBRAK_CLIENT_DAILY_ADD_CAPS"),
                            settings.ClientDailyAddCaps);
        !s)
        return s;
    return Status::Success();
}

}  // namespace Backend::Economy
