// SwitchableNativeDialogs: the dialogs every component holds, forwarding to the implementation of
// the moment — the headless one from the start, the window's message boxes once a window is
// open — so a program can choose its dialogs after the services that show them exist.
//
// Main thread only. Switching does not move a dialog already shown: its answer still arrives
// through the implementation that showed it, which stays alive as long as this object.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/INativeDialogs.h"

namespace Platform {

class SwitchableNativeDialogs final : public INativeDialogs {
public:
    explicit SwitchableNativeDialogs(std::unique_ptr<INativeDialogs> first) { Use(std::move(first)); }

    void Use(std::unique_ptr<INativeDialogs> next) {
        current = next.get();
        kept.push_back(std::move(next));
    }
    INativeDialogs& Current() const { return *current; }

    void ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                     std::function<void()> onClosed) override {
        current->ShowMessage(title, message, button, std::move(onClosed));
    }
    void ShowYesNo(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
                   std::function<void(bool yes)> onAnswer) override {
        current->ShowYesNo(title, message, yes, no, std::move(onAnswer));
    }
    void ShowRateApp(const std::string& title, const std::string& message,
                     std::function<void(RateAppAnswer)> onAnswer) override {
        current->ShowRateApp(title, message, std::move(onAnswer));
    }

private:
    INativeDialogs* current = nullptr;
    std::vector<std::unique_ptr<INativeDialogs>> kept;
};

}  // namespace Platform
