/*
 * Checks what a localized text draws on its label, and when. WithLabel turns a key and a few
 * switches into scene options, a LocalizationScene built from them brings up the manager and the
 * label, and the test reads the result back from the widget. Drawing happens when the component is
 * enabled or through SetKeyAndUpdate, while SetKey and GetStringFromKey leave the widget alone. An
 * injected manager comes before the process-wide reference, which is state shared beyond a single
 * scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/LocalizationReference.h"
#include "accounts/localization/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "tests/accounts/localization/LocalizationScene.h"

namespace {

using Localization::Language;
using Localization::LocalizationManager;
using Localization::LocalizationText;
using LocalizationTesting::Entry;
using LocalizationTesting::LocalizationScene;
using LocalizationTesting::SceneOptions;
using LocalizationTesting::TextLabel;

// The two markers differ on purpose: this one is drawn for a key the table lacks, NoKey for an
// empty key.
const std::string TextNotFound(LocalizationManager::NotFoundText);
const std::string NoKey(LocalizationText::NoKeyText);

// The build callback fills these non-owning pointers, so they stay null until the scene has run
// it, and `widget` stays null if none was asked for.
struct Label {
    LocalizationText* text = nullptr;
    TextLabel* widget = nullptr;
};

// A screen object with a text widget and a localized text; `withWidget` false leaves the widget
// out so a test can add it later.
SceneOptions WithLabel(Label& label, std::string key, bool onEnableUpdate = true, bool withWidget = true,
                       Language device = Language::eng) {
    SceneOptions options;
    options.deviceLanguage = device;
    // The callback holds `label` by reference, so the caller's Label has to be alive when the
    // scene is built. The key is moved into the callback because the parameter is gone once this
    // function returns.
    options.build = [&label, key = std::move(key), onEnableUpdate, withWidget](Engine::Scene& s) {
        auto& object = s.CreateObject("Label");
        if (withWidget) label.widget = &object.AddComponent<TextLabel>();
        label.text = &object.AddComponent<LocalizationText>(key, onEnableUpdate);
    };
    return options;
}

TEST(LocalizationText, DrawsItsKeyWhenEnabled) {
    struct Case {
        const char* key;
        Language device;
        std::string expected;
    };
    const Case cases[] = {
        {"preloadedWord_ok", Language::eng, "OK"},
        {"preloadedWord_ok", Language::esp, "Aceptar"},
        {"no_such_key", Language::eng, TextNotFound},
        {"", Language::esp, NoKey},
    };
    for (const Case& c : cases) {
        // A label built ahead of the manager in the same scene still finds a filled table.
        for (const bool labelFirst : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.key << (labelFirst ? ", label first" : ""));
            Label label;
            SceneOptions options = WithLabel(label, c.key, true, true, c.device);
            // With the label built first, its text component exists before the manager does, so
            // this pass fails if drawing on enable runs before the table is filled.
            options.buildFirst = labelFirst;
            LocalizationScene scene(std::move(options));
            EXPECT_EQ(label.widget->GetText(), c.expected);
            // Exactly one write: a correct text drawn twice, for instance once before and once
            // after the manager is ready, would fail here.
            EXPECT_EQ(label.widget->Writes(), 1);
        }
    }
}

TEST(LocalizationText, PrefersTheInjectedManager) {
    Label label;
    LocalizationScene scene(WithLabel(label, "preloadedWord_ok", true, true, Language::esp));
    scene.Frame();
    // With the process-wide reference cleared, the Spanish texts below can only come from the
    // manager the component was given by injection.
    Localization::LocalizationReference::SetLocalizationManager(nullptr);
    label.text->SetKeyAndUpdate("warning_noInternetButton");
    EXPECT_EQ(label.widget->GetText(), "Reintentar");
    EXPECT_EQ(label.text->GetStringFromKey("preloadedWord_ok", {"x"}), "Aceptar");
    // Puts the shared reference back before the scene ends. EXPECT checks do not leave the test,
    // so this line runs even after one of them fails.
    Localization::LocalizationReference::SetLocalizationManager(&scene.Manager());
}

TEST(LocalizationText, WithoutEnableUpdateDrawsOnlyWhenAsked) {
    Label label;
    LocalizationScene scene(WithLabel(label, "preloadedWord_ok", false));
    EXPECT_EQ(label.widget->Writes(), 0);
    // Switching the whole object off and on enables the component again, which must not draw
    // either when `onEnableUpdate` is false.
    label.text->Object().SetActive(false);
    label.text->Object().SetActive(true);
    EXPECT_EQ(label.widget->Writes(), 0);
    label.text->SetKeyAndUpdate("warning_noInternetButton");
    EXPECT_EQ(label.widget->GetText(), "Retry");
}

TEST(LocalizationText, SetKeyWaitsForTheNextRedraw) {
    Label label;
    LocalizationScene scene(WithLabel(label, "preloadedWord_ok"));
    label.text->SetKey("warning_noInternetButton");
    EXPECT_EQ(label.text->TextKey(), "warning_noInternetButton");
    // The key has already changed, but the widget still shows the text of the old one.
    EXPECT_EQ(label.widget->GetText(), "OK");
    // Re-enabling redraws with the new key.
    label.text->SetEnabled(false);
    label.text->SetEnabled(true);
    EXPECT_EQ(label.widget->GetText(), "Retry");
}

TEST(LocalizationText, SetKeyAndUpdateWithArguments) {
    Label label;
    LocalizationScene scene(WithLabel(label, "", true, true, Language::esp));
    // Entries give the key, the English text and the Spanish text. The device is Spanish, so "two"
    // with 3 and 10 fills "{1} de {0}" and gives "10 de 3", which also shows that a translation
    // may reorder its arguments.
    const InGameData::LocalizationData meta{{
        Entry("goh_level", "Level {0}", "Nivel {0}"),
        Entry("two", "{0} / {1}", "{1} de {0}"),
    }};
    scene.Manager().SetUpLocalization(&meta);
    struct Case {
        const char* key;
        Localization::TextArgs args;
        std::string expected;
    };
    const Case cases[] = {
        {"goh_level", {"7"}, "Nivel 7"}, {"two", {"3", "10"}, "10 de 3"},
        {"goh_level", {}, "Nivel {0}"},  // a missing argument stays visible
        {"unknown", {"7"}, TextNotFound},    {"", {"7"}, NoKey},
    };
    for (const Case& c : cases) {
        label.text->SetKeyAndUpdate(c.key, c.args);
        EXPECT_EQ(label.widget->GetText(), c.expected) << c.key;
        // The two calls part ways on an empty key: the drawn text is NoKey, while the lookup
        // returns TextNotFound. `c.key[0]` is the terminating zero for "", which selects that
        // second value.
        EXPECT_EQ(label.text->GetStringFromKey(c.key, c.args), c.key[0] ? c.expected : TextNotFound) << c.key;
    }
    // GetStringFromKey never draws.
    const int writes = label.widget->Writes();
    EXPECT_EQ(label.text->GetStringFromKey("goh_level"), "Nivel {0}");
    EXPECT_EQ(label.widget->Writes(), writes);
}

TEST(LocalizationText, FindsAWidgetAddedLaterWhenEnabledAgain) {
    Label label;
    LocalizationScene scene(WithLabel(label, "preloadedWord_ok", true, false));
    // Nothing to draw on: no crash, nothing written.
    label.text->SetKeyAndUpdate("preloadedWord_ok");
    // The component looks for its widget on being enabled, so a widget added afterwards needs the
    // off and on below before it is drawn on.
    auto& widget = label.text->Object().AddComponent<TextLabel>();
    label.text->SetEnabled(false);
    label.text->SetEnabled(true);
    EXPECT_EQ(widget.GetText(), "OK");
}

TEST(LocalizationText, UsesTheProcessWideManagerWhenNoneWasInjected) {
    // The label lives in a second scene without a container that could inject the manager: the
    // UI scene's texts reach the main scene's manager through the process-wide reference.
    Label label;
    LocalizationScene scene({.deviceLanguage = Language::esp});
    scene.Frame();
    Engine::Scene* ui = nullptr;
    scene.App().Scenes().AddScene("ui", [&](Engine::Scene& s) {
        ui = &s;
        auto& object = s.CreateObject("Label");
        label.widget = &object.AddComponent<TextLabel>();
        label.text = &object.AddComponent<LocalizationText>("preloadedWord_ok");
    });
    // Additive loading keeps the main scene, and with it the manager the label depends on, alive
    // beside the new one.
    scene.App().Scenes().LoadScene("ui", Engine::LoadSceneMode::Additive);
    scene.Frame();
    // The pointers are set inside the scene callback. ASSERT stops the test here if that never
    // ran, before the null widget is dereferenced.
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(label.widget, nullptr);
    // Not injected: the text widget is found when the component is enabled.
    EXPECT_EQ(label.widget->GetText(), "Aceptar");
    EXPECT_EQ(label.text->GetStringFromKey("warning_noInternetButton"), "Reintentar");
}

}  // namespace
