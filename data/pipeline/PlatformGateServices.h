// PlatformGateServices: the service gate's views of the device (INativeDialogs, IAppPlatform)
// on the platform layer's services. The platform's yes/no dialog has no attached address, so a
// "yes" opens the address here before the answer (YES / NO) is passed on, as the phone's own
// dialog does.
//
// Main thread only. The platform services outlive this object; register it in the scene
// container under InGameData::INativeDialogs and InGameData::IAppPlatform.
#pragma once

#include <string>

#include "data/pipeline/INativeDialogs.h"

namespace Platform {
class INativeDialogs;
class IInternetReachability;
class IUrlOpener;
}  // namespace Platform

namespace InGameData {

class PlatformGateServices final : public INativeDialogs, public IAppPlatform {
public:
    PlatformGateServices(Platform::INativeDialogs& dialogs, Platform::IInternetReachability& reachability,
                         Platform::IUrlOpener& urlOpener, std::string packageIdentifier);

    void ShowMessage(const std::string& title, const std::string& text, const std::string& button,
                     Completion onClosed) override;
    void ShowDialog(const std::string& title, const std::string& text, const std::string& yesButton,
                    const std::string& noButton, const std::string& url, Completion onClosed) override;

    NetworkReachability InternetReachability() const override;
    void OpenURL(const std::string& url) override;
    std::string PackageIdentifier() const override { return packageIdentifier; }

private:
    Platform::INativeDialogs& dialogs;
    Platform::IInternetReachability& reachability;
    Platform::IUrlOpener& urlOpener;
    std::string packageIdentifier;
};

}  // namespace InGameData
