// AuthServiceConnectButton: what one connection button shows — green "CONNECTED" with the
// linked name, or red "CONNECT NOW!" with no name. The screen draws it; this holds the state.
//
// Plain value; main thread only.
#pragma once

#include <string>

namespace Accounts {

struct AuthServiceConnectButton {
    enum class Background { Red, Green };
    static constexpr const char* ConnectedStatus = "CONNECTED";
    static constexpr const char* DisconnectedStatus = "CONNECT NOW!";

    Background BackgroundColor = Background::Red;
    std::string Status = DisconnectedStatus;
    std::string Information;

    void SetConnected(std::string label) {
        BackgroundColor = Background::Green;
        Status = ConnectedStatus;
        Information = std::move(label);
    }
    void SetDisconnected() {
        BackgroundColor = Background::Red;
        Status = DisconnectedStatus;
        Information.clear();
    }
    bool IsConnected() const { return BackgroundColor == Background::Green; }
};

}  // namespace Accounts
