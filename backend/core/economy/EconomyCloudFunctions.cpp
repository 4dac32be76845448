#include "backend/core/economy/EconomyCloudFunctions.h"

#include <cmath>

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

Json ChangeNumber(const BalanceChange& change) { return Json(change.Change); }

}  // namespace

void RegisterEconomyCloudFunctions(CloudFunctionRegistry& registry, std::shared_ptr<EconomyServices> economy) {
    registry.Register("AddVirtualCurrency", [economy](CloudFunctionContext& context, const Json& parameter) -> Result<Json> {
        Parameters in{parameter};
        std::string code = in.Code("CurrencyId");
        int64_t amount = in.Amount("Amount");
        if (!in.Ok()) return in.Error();
        Result<BalanceChange> change = economy->Wallet.ClientAdd(context.PlayFabId, code, amount);
        if (!change) return change.Error();
        return ChangeNumber(change.Value());
    });
    registry.Register("SubtractVirtualCurrency",
                      [economy](CloudFunctionContext& context, const Json& parameter) -> Result<Json> {
                          Parameters in{parameter};
                          std::string code = in.Code("CurrencyId");
                          int64_t amount = in.Amount("Amount");
                          if (!in.Ok()) return in.Error();
                          Result<BalanceChange> change = economy->Wallet.ClientSubtract(context.PlayFabId, code, amount);
                          if (!change) return change.Error();
                          return ChangeNumber(change.Value());
                      });
    registry.Register(
        "AddAndSubtractVirtualCurrency", [economy](CloudFunctionContext& context, const Json& parameter) -> Result<Json> {
            Parameters in{parameter};
            std::string addCode = in.Code("CurrencyId_add");
            int64_t addAmount = in.Amount("Amount_add");
            std::string subtractCode = in.Code("CurrencyId_subtract");
            int64_t subtractAmount = in.Amount("Amount_subtract");
            if (!in.Ok()) return in.Error();
            auto changes = economy->Wallet.ClientAddAndSubtract(context.PlayFabId, addCode, addAmount, subtractCode,
                                                                subtractAmount);
            if (!changes) return changes.Error();
            const auto& [added, subtracted] = changes.Value();
            return Json{{"CurrencyId_add", added.Code},           {"BalanceChange_add", added.Change},
                        {"Balance_add", added.Balance},           {"CurrencyId_subtract", subtracted.Code},
                        {"BalanceChange_subtract", subtracted.Change}, {"Balance_subtract", subtracted.Balance}};
        });
}

}  // namespace Backend::Economy
