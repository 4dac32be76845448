/*
 * Turns polled balances into counter texts, sink positions and short-lived gain labels. Inject
 * makes the wallet the source unless one was set before; Update then reads the source each frame,
 * moves four counters through Follow and rewrites a text when its whole number changes.
 * SetCurrencyValues works apart from this: it must be called before a reward is granted, because
 * ChangeWatch compares later balances with the ones stored there.
 */
#include "ui/screens/CurrenciesPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "accounts/localization/Numbers.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/screens/CurrencySource.h"
#include "ui/screens/UIScreenManager.h"

namespace UI {

using Localization::Numbers;

// Both are defaulted here, where CurrencySource.h is included, because the unique_ptr member needs
// the complete ICurrencySource type to delete it.
CurrenciesPanel::CurrenciesPanel() = default;
CurrenciesPanel::~CurrenciesPanel() = default;

void CurrenciesPanel::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &CurrenciesPanel::Inject);
}

void CurrenciesPanel::Inject(Economy::PlayerWallet* wallet, UIScreenManager* manager) {
    screenManager = manager;
    if (wallet != nullptr) {
        walletSource = std::make_unique<WalletCurrencySource>(*wallet);
        if (source == nullptr) source = walletSource.get();
    }
}

void CurrenciesPanel::OnEnable() { DisableBalanceChangeLabels(); }

void CurrenciesPanel::Follow(Counter& counter, int balance, bool snap) {
    counter.target = balance;
    if (snap || balance < counter.display) {
        counter.display = balance;
    } else if (counter.display < balance) {
        // Most of the gap closes within CountUpSeconds whatever its size; at least one a frame.
        const double rate = std::min(1.0, 5.0 * Engine::Time::UnscaledDeltaTime() / CountUpSeconds);
        // At 0.016 s a frame the rate is 5 * 0.016 / 0.6 = 0.133, so a gap of 1000 first closes by
        // about 133. The floor of 1 lets the shrinking steps reach the balance, and the min below
        // stops them from passing it.
        const double step = std::max(1.0, (balance - counter.display) * rate);
        counter.display = std::min<double>(balance, counter.display + step);
    }
}

void CurrenciesPanel::Update() {
    if (source == nullptr) return;
    const int cap = source->ManaCap();
    const int balances[4] = {source->Gold(), source->Ruby(), std::min(source->Mana(), cap), source->Souls()};
    // The order gold, ruby, mana, souls is shared by shown, balances, texts and the Shown getters;
    // index 2 below means mana.
    for (int i = 0; i < 4; ++i) Follow(shown[i], balances[i], first);
    first = false;

    Engine::UI::Text* texts[4] = {goldText, rubyText, manaText, soulsText};
    for (int i = 0; i < 4; ++i) {
        const int value = static_cast<int>(std::floor(shown[i].display));
        if (value == shown[i].value) continue;
        shown[i].value = value;
        if (texts[i] == nullptr) continue;
        texts[i]->SetText(i == 2 ? Numbers::DisplayWithSimpleSpaces(value) : Numbers::DisplayAsShortNumber(value));
    }
    if (cap != shownCap) {
        shownCap = cap;
        if (manaCapText != nullptr) manaCapText->SetText("/" + Numbers::DisplayAsShortNumber(cap));
    }
    // Below the cap: what comes back and how often; at the cap: nothing to wait for.
    const int regen = source->Mana() >= cap ? -1 : source->ManaRate();
    // shownRegen starts at -2 because -1 already stands for the cap, so the first frame writes the
    // text in either case.
    if (regen != shownRegen) {
        shownRegen = regen;
        if (manaRegenText != nullptr)
            manaRegenText->SetText(regen < 0 ? std::string("MAX")
                                             : "+" + std::to_string(regen) + "/" +
                                                   Numbers::DisplayTimeShort(source->ManaSecondsBetween() / 60.0));
    }
    if (goldSink != nullptr) {
        goldPosition = CenterOf(goldSink);
        rubiesPosition = CenterOf(rubiesSink);
        manaPosition = CenterOf(manaSink);
    }
}

Engine::UI::Vec2 CurrenciesPanel::CenterOf(Engine::GameObject* object) {
    if (object == nullptr) return {};
    return Engine::UI::RectOf(*object).WorldRect().Center();
}

void CurrenciesPanel::SetCurrencyValues() {
    if (source == nullptr) return;
    oldMana = source->Mana();
    oldGold = source->Gold();
    oldRubies = source->Ruby();
    // Ends an earlier watch, so that two never compare against the same stored balances.
    StopRoutine(watch);
    watch = StartRoutine(ChangeWatch());
}

Engine::Routine CurrenciesPanel::ChangeWatch() {
    // A fall in gold or rubies also ends the wait, though DisplayBalanceChange shows nothing for
    // it. Mana must rise by 3: from 10, a balance of 12 keeps waiting and 13 wakes.
    co_await Engine::WaitUntil{[this] {
        return source == nullptr || source->Gold() != oldGold || source->Mana() > oldMana + 2 ||
               source->Ruby() != oldRubies;
    }};
    if (source == nullptr) co_return;
    DisplayBalanceChange(goldBalanceChange, source->Gold() - oldGold);
    const int mana = source->Mana();
    const int cap = source->ManaCap();
    if (mana > cap) {
        if (manaBalanceChange != nullptr) {
            manaBalanceChange->SetText("MAX");
            manaBalanceChange->Object().SetActive(true);
        }
        // With a cap of 100 and 104 mana, 4 are spent.
        source->SpendMana(mana - cap);
    } else if (mana - oldMana >= 3) {
        DisplayBalanceChange(manaBalanceChange, mana - oldMana);
    }
    DisplayBalanceChange(rubiesBalanceChange, source->Ruby() - oldRubies);
    co_await Engine::WaitSeconds{LabelSeconds};
    DisableBalanceChangeLabels();
}

void CurrenciesPanel::DisplayBalanceChange(Engine::UI::Text* text, int value) {
    if (text == nullptr || value <= 0) return;
    text->SetText("+" + std::to_string(value));
    text->Object().SetActive(true);
}

void CurrenciesPanel::DisableBalanceChangeLabels() {
    for (Engine::UI::Text* label : {goldBalanceChange, rubiesBalanceChange, manaBalanceChange})
        if (label != nullptr) label->Object().SetActive(false);
}

void CurrenciesPanel::SetStoreScreen() {
    if (screenManager != nullptr) screenManager->SetStoreScreen();
}

}  // namespace UI
