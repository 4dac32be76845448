#include "backend/core/economy/EconomyCloudFunctions.h"

#include <cmath>
#include <vector>

#include "backend/core/CloudFunctionRegistry.h"
#include "backend/core/economy/EconomyServices.h"

namespace Backend::Economy {

namespace {

using Json = nlohmann::json;

struct Parameters {
    const Json& parameter;
    CoreError error{ErrorKind::InvalidParams, "Invalid input parameters"};

    const Json* Find(const char* field) const {
        if (!parameter.is_object()) return nullptr;
        auto it = parameter.find(field);
        return it == parameter.end() ? nullptr : &*it;
    }

    std::string Code(const char* field) {
        const Json* value = Find(field);
        if (value && value->is_string()) {
            const std::string& code = value->get_ref<const std::string&>();
            if (!code.empty()) return code;
        }
        error.Details[field].push_back("a currency code is required");
        return {};
    }

    // Whole numbers only; scripts may send 30 as 30.0.
    int64_t Amount(const char* field) {
        const Json* value = Find(field);
        if (value && value->is_number_integer()) return value->get<int64_t>();
        if (value && value->is_number_float()) {
            double number = value->get<double>();
            if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.0e15)
                return static_cast<int64_t>(number);
        }
        error.Details[field].push_back("a whole number is required");
        return 0;
    }

    bool Ok() const { return error.Details.empty(); }
    // The message is what the game shows, so it names the field.
    CoreError Error() const {
        CoreError e = error;
        e.Message += ": " + e.Details.begin()->first + " " + e.Details.begin()->second.front();
        return e;
    }
};

// What one currency function reads and answers: its changes (the parameter fields of each)
// and the shape of its result.
struct CurrencyFunction {
    struct Field {
        ClientCurrencyChange::Kind Way;
        const char* Amount;
        const char* Code;
    };
    const char* Name;
    std::vector<Field> Fields;
    Json (*Reply)(const std::vector<BalanceChange>& changes);
};

// The single-currency functions answer with the applied change as a number.
Json ChangeNumber(const std::vector<BalanceChange>& changes) { return Json(changes.front().Change); }

Json AddAndSubtractReply(const std::vector<BalanceChange>& changes) {
    const BalanceChange& added = changes[0];
    const BalanceChange& subtracted = changes[1];
    return Json{{"CurrencyId_add", added.Code},           {"BalanceChange_add", added.Change},
                {"Balance_add", added.Balance},           {"CurrencyId_subtract", subtracted.Code},
                {"BalanceChange_subtract", subtracted.Change}, {"Balance_subtract", subtracted.Balance}};
}

const CurrencyFunction CurrencyFunctions[] = {
    {"AddVirtualCurrency", {{ClientCurrencyChange::Kind::Add, "Amount", "CurrencyId"}}, ChangeNumber},
    {"SubtractVirtualCurrency", {{ClientCurrencyChange::Kind::Subtract, "Amount", "CurrencyId"}}, ChangeNumber},
    {"AddAndSubtractVirtualCurrency",
     {{ClientCurrencyChange::Kind::Add, "Amount_add", "CurrencyId_add"},
      {ClientCurrencyChange::Kind::Subtract, "Amount_subtract", "CurrencyId_subtract"}},
     AddAndSubtractReply},
};

}  // namespace

void RegisterEconomyCloudFunctions(CloudFunctionRegistry& registry, std::shared_ptr<EconomyServices> economy) {
    for (const CurrencyFunction& function : CurrencyFunctions)
        registry.Register(function.Name, [economy, &function](CloudFunctionContext& context,
                                                              const Json& parameter) -> Result<Json> {
            Parameters in{parameter};
            std::vector<ClientCurrencyChange> changes;
            for (const CurrencyFunction::Field& field : function.Fields) {
                // The code is read first so a message names the fields in parameter order.
                std::string code = in.Code(field.Code);
                changes.push_back({field.Way, std::move(code), in.Amount(field.Amount)});
            }
            if (!in.Ok()) return in.Error();
            auto applied = economy->Wallet.ClientChange(context.PlayFabId, changes);
            if (!applied) return applied.Error();
            return function.Reply(applied.Value());
        });
}

}  // namespace Backend::Economy
