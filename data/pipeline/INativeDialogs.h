// INativeDialogs: the phone's native windows — a message with one button, and a yes/no dialog
// with an attached web address — each reporting how it was closed.
//
// A platform service (a real one on the phone, a scripted one in tests). Main thread; the
// completion is called once, later, on the main thread.
#pragma once

#include <functional>
#include <string>

namespace InGameData {

enum class MessageState { OK = 0, YES = 1, NO = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };

class INativeDialogs {
public:
    using Completion = std::function<void(MessageState)>;

    virtual ~INativeDialogs() = default;
    virtual void ShowMessage(const std::string& title, const std::string& text, const std::string& button,
                             Completion onClosed) = 0;
    virtual void ShowDialog(const std::string& title, const std::string& text, const std::string& yesButton,
                            const std::string& noButton, const std::string& url, Completion onClosed) = 0;
};

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// What the service gate needs from the device besides dialogs.
class IAppPlatform {
public:
    virtual ~IAppPlatform() = default;
    virtual NetworkReachability InternetReachability() const = 0;
    virtual void OpenURL(const std::string& url) = 0;
    // The app's package identifier on the platform store.
    virtual std::string PackageIdentifier() const = 0;
};

// Localized texts by key.
class ILocalizedTexts {
public:
    virtual ~ILocalizedTexts() = default;
    virtual std::string GetString(const std::string& key) const = 0;
};

}  // namespace InGameData
