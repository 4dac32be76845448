// CurrenciesPanel: the strip at the top of the screen with the player's gold, rubies, mana and
// souls. The numbers follow the wallet every frame in the game's short format (k, M, B; mana
// grouped with thin spaces, never above its cap, with the cap and the regeneration beside it)
// and count up to a higher balance instead of jumping (a fall shows at once). It publishes the
// screen positions of the counters (the sinks) that reward particles fly to, and flashes "+N"
// labels after a change watch (SetCurrencyValues): a gold or ruby rise, a mana rise of 3 or more,
// or "MAX" when mana passed its cap — the excess is spent away at once.
//
// Texts are rewritten only when the shown value changes, so a steady frame allocates nothing.
// Collaborators (injected): the wallet (or a CurrencySource set by a test) and the screen
// manager (the panel's store control). Main thread only; the widget pointers are set by the
// builder and live with the panel.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Routine.h"
#include "engine/ui/Geometry.h"

namespace Economy {
class PlayerWallet;
}
namespace Engine::UI {
class Text;
}

namespace UI {

class ICurrencySource;
class UIScreenManager;

class CurrenciesPanel final : public Engine::Component {
public:
    static constexpr float CountUpSeconds = 0.6f;
    static constexpr double LabelSeconds = 2.0;

    Engine::UI::Text* rubyText = nullptr;
    Engine::UI::Text* goldText = nullptr;
    Engine::UI::Text* manaText = nullptr;
    Engine::UI::Text* soulsText = nullptr;
    Engine::UI::Text* manaCapText = nullptr;
    Engine::UI::Text* manaRegenText = nullptr;
    Engine::GameObject* goldSink = nullptr;
    Engine::GameObject* rubiesSink = nullptr;
    Engine::GameObject* manaSink = nullptr;
    Engine::UI::Text* goldBalanceChange = nullptr;
    Engine::UI::Text* rubiesBalanceChange = nullptr;
    Engine::UI::Text* manaBalanceChange = nullptr;
    Engine::UI::Vec2 goldPosition;
    Engine::UI::Vec2 rubiesPosition;
    Engine::UI::Vec2 manaPosition;
    int oldMana = 0;
    int oldGold = 0;
    int oldRubies = 0;

    CurrenciesPanel();
    ~CurrenciesPanel() override;
    void Inject(Economy::PlayerWallet* wallet, UIScreenManager* screenManager);
    void InjectDependencies(Engine::InjectionContext& context) override;
    // Replaces the wallet as the source of the balances (not owned).
    void SetSource(ICurrencySource* value) { source = value; }

    void SetCurrencyValues();
    void DisplayBalanceChange(Engine::UI::Text* text, int value);
    void DisableBalanceChangeLabels();
    void SetStoreScreen();

    // What the counters show now (counting up towards the balances).
    int ShownGold() const { return shown[0].value; }
    int ShownRubies() const { return shown[1].value; }
    int ShownMana() const { return shown[2].value; }
    int ShownSouls() const { return shown[3].value; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Counter {
        double display = 0;
        int value = -1;  // the integer last written (-1: never)
        int target = 0;
    };
    Engine::Routine ChangeWatch();
    void Follow(Counter& counter, int balance, bool snap);
    static Engine::UI::Vec2 CenterOf(Engine::GameObject* object);

    std::unique_ptr<ICurrencySource> walletSource;
    ICurrencySource* source = nullptr;
    UIScreenManager* screenManager = nullptr;
    Counter shown[4];
    int shownCap = -1;
    int shownRegen = -2;
    bool first = true;
    Engine::RoutineHandle watch;
};

}  // namespace UI
