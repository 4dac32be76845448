// ShippedLocalization: the text table compiled into the app, for the dialogs that can appear
// before the meta data has arrived (update, maintenance, no internet, duplicated login) and the
// duration words. A LocalizationData JSON document.
//
// Immutable; any thread.
#pragma once

#include <string_view>

namespace Localization {

class ShippedLocalization {
public:
    static std::string_view Text();
};

}  // namespace Localization
