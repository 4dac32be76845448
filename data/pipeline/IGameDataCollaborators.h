// The narrow views the data manager has of the managers around it that live in higher layers
// (challenges, wallet, localization, the popup queue). Each of those managers implements its
// interface and is registered under it in the scene container; a missing one arrives as null and
// its part of the load is skipped.
//
// Main thread.
#pragma once

#include <string>

#include "data/records/ChallengeManagerData.h"
#include "data/records/ChallengePool.h"
#include "data/records/LocalizationData.h"
#include "data/registries/IPlayerDataSources.h"

namespace InGameData {

// The challenge manager: loaded after the build, and read by every snapshot.
class IChallengeManagerLink : public IChallengeDataSource {
public:
    virtual void LoadData(const ChallengePool& challengePool, const ChallengeManagerData& saved) = 0;
};

// The player's demon cards as the wallet holds them.
class IDemonWallet {
public:
    virtual ~IDemonWallet() = default;
    virtual int DemonCardAmount(int demonId) const = 0;
    virtual bool IsDemonUnlocked(int demonId) const = 0;
};

class ILocalizationSetup {
public:
    virtual ~ILocalizationSetup() = default;
    // Called on every data-read event once meta data exists; only the first call counts.
    virtual void SetUpLocalization(const LocalizationData& localizationData) = 0;
};

class IErrorMessageDisplay {
public:
    virtual ~IErrorMessageDisplay() = default;
    // `isKey`: the message is a localization key rather than plain text.
    virtual void DisplayErrorMessage(const std::string& message, bool isKey) = 0;
};

}  // namespace InGameData
