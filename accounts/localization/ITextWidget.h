// ITextWidget: what a localized text needs from the text widget on its object.
//
// A text widget component implements it; LocalizationText finds it on its own object. Main
// thread only.
#pragma once

#include <string>

namespace Localization {

class ITextWidget {
public:
    virtual ~ITextWidget() = default;
    virtual void SetText(std::string text) = 0;
    virtual const std::string& GetText() const = 0;
};

}  // namespace Localization
