/*
 * Adapts the platform layer's dialogs, reachability and URL opener to the interfaces the service
 * gate uses. Calls are forwarded at once; a dialog's answer comes back through a wrapping callback
 * that turns it into a MessageState for the caller's completion.
 */
#include "data/pipeline/PlatformGateServices.h"

#include <utility>

#include "platform/IInternetReachability.h"
#include "platform/INativeDialogs.h"
#include "platform/IUrlOpener.h"

namespace InGameData {

PlatformGateServices::PlatformGateServices(Platform::INativeDialogs& dialogs,
                                           Platform::IInternetReachability& reachability,
                                           Platform::IUrlOpener& urlOpener, std::string packageIdentifier)
    : dialogs(dialogs), reachability(reachability), urlOpener(urlOpener),
      packageIdentifier(std::move(packageIdentifier)) {}

void PlatformGateServices::ShowMessage(const std::string& title, const std::string& text, const std::string& button,
                                       Completion onClosed) {
    // The platform's callback carries no answer, so closing the window counts as OK. An empty
    // completion is skipped, because calling an empty std::function throws.
    dialogs.ShowMessage(title, text, button, [onClosed = std::move(onClosed)] {
        if (onClosed) onClosed(MessageState::OK);
    });
}

void PlatformGateServices::ShowDialog(const std::string& title, const std::string& text, const std::string& yesButton,
                                      const std::string& noButton, const std::string& url, Completion onClosed) {
    // The callback captures the opener's pointer and its own copy of the address, not this object
    // or the caller's string. The opener must therefore still exist when the answer arrives.
    Platform::IUrlOpener* opener = &urlOpener;
    dialogs.ShowYesNo(title, text, yesButton, noButton, [opener, url, onClosed = std::move(onClosed)](bool yes) {
        if (yes && !url.empty()) opener->OpenUrl(url);
        if (onClosed) onClosed(yes ? MessageState::YES : MessageState::NO);
    });
}

NetworkReachability PlatformGateServices::InternetReachability() const {
    // The platform only knows reachable or not; the kind of network is not used by the game.
    return reachability.InternetIsReachable() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                              : NetworkReachability::NotReachable;
}

void PlatformGateServices::OpenURL(const std::string& url) { urlOpener.OpenUrl(url); }

}  // namespace InGameData
