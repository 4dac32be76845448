/*
 * Checks how the localization manager picks a language, fills its text table and answers lookups,
 * both directly and through the static LocalizationReference. Most tests boot a LocalizationScene,
 * run a frame for the start step, hand over a meta table with SetUpLocalization and then read
 * texts by key. The table takes the shipped texts first and the title's texts after them, and the
 * first text of a key stays. LocalizationReference is state shared by the whole program, so a
 * scene has to be gone before a test that expects no manager. The last tests read the real content
 * files and compare them with the shipped table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/LocalizationReference.h"
#include "data/records/RecordJson.h"
#include "data/records/TitleDataLayout.h"
#include "engine/core/CaptureLogger.h"
#include "platform/EnvironmentSystemLanguage.h"
#include "tests/accounts/localization/LocalizationScene.h"

namespace {

using Localization::Language;
using Localization::LocalizationManager;
using Localization::LocalizationReference;
using LocalizationTesting::Entry;
using LocalizationTesting::LocalizationScene;
using LocalizationTesting::SceneOptions;

// An owned copy of the marker returned for unknown keys. It lives as long as the program, so the
// lookup table further down can keep its c_str().
const std::string NotFound(LocalizationManager::NotFoundText);

// A file that cannot be opened gives an empty string and no error here; it is left to the parser
// to complain.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Serves only to label failures. An empty optional is a device in some third language.
const char* Name(std::optional<Language> language) {
    if (!language) return "other";
    return *language == Language::eng ? "eng" : "esp";
}

// A device language that has texts beats the scene default; in the remaining cases the scene
// default decides. The mixed pairs matter most: device esp with default eng must give "Aceptar",
// and device eng with default esp must give "OK".
TEST(LocalizationManager, ChoosesTheDeviceLanguageOrTheSceneDefault) {
    struct Case {
        bool withDeviceLanguage;
        std::optional<Language> device;
        Language sceneDefault;
        Language expected;
        const char* okText;
    };
    const Case cases[] = {
        {true, Language::eng, Language::eng, Language::eng, "OK"},
        {true, Language::esp, Language::eng, Language::esp, "Aceptar"},
        {true, Language::eng, Language::esp, Language::eng, "OK"},
        {true, Language::esp, Language::esp, Language::esp, "Aceptar"},
        // A device in French (or any other language).
        {true, std::nullopt, Language::eng, Language::eng, "OK"},
        {true, std::nullopt, Language::esp, Language::esp, "Aceptar"},
        // No platform language at all counts as neither.
        {false, std::nullopt, Language::esp, Language::esp, "Aceptar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "device " << Name(c.device) << (c.withDeviceLanguage ? "" : " (none)")
                                          << ", default " << Name(c.sceneDefault));
        // No frame is run here: the language is chosen and the shipped texts are loaded while the
        // constructor boots the scene.
        LocalizationScene scene({.deviceLanguage = c.device,
                                 .withDeviceLanguage = c.withDeviceLanguage,
                                 .defaultLanguage = c.sceneDefault});
        EXPECT_EQ(scene.Manager().ActiveLanguage(), c.expected);
        EXPECT_EQ(scene.Manager().GetTextFromKey("preloadedWord_ok"), c.okText);
        EXPECT_EQ(LocalizationReference::GetString("preloadedWord_ok"), c.okText);
    }
}

// Goes through the real platform class instead of the switchable test language, with a lookup
// function in place of the process environment.
TEST(LocalizationManager, TakesTheLanguageFromTheLocaleThroughThePlatform) {
    struct Case {
        const char* locale;
        Language expected;
    };
    const Case cases[] = {
        {"es_ES.UTF-8", Language::esp},
        {"es", Language::esp},
        {"en_GB.UTF-8", Language::eng},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const std::string locale = c.locale;
        // Only LANG has a value; other variables read as unset. The lambda holds `locale` by
        // reference, which works because the string is declared before the environment and the
        // scene and so outlives both.
        auto environment = std::make_shared<Platform::EnvironmentSystemLanguage>(
            [&locale](const char* name) { return std::string_view(name) == "LANG" ? locale.c_str() : nullptr; });
        // With esp as the default, the en_GB case can pass only if the locale was really read.
        LocalizationScene scene({.platformLanguage = environment, .defaultLanguage = Language::esp});
        EXPECT_EQ(scene.Manager().ActiveLanguage(), c.expected);
    }
}

TEST(LocalizationManager, IsRegisteredWhenCreatedAndReadyWhenStarted) {
    // Only the default is Spanish. The device keeps the option's English, hence the English
    // "Retry" below.
    LocalizationScene scene({.defaultLanguage = Language::esp});
    LocalizationManager& manager = scene.Manager();
    EXPECT_EQ(LocalizationReference::GetLocalizationManager(), &manager);
    EXPECT_FALSE(manager.HasLoaded());
    EXPECT_FALSE(LocalizationReference::IsReady);
    EXPECT_EQ(manager.DefaultLanguage(), Language::esp);
    // The shipped texts are there before the start.
    EXPECT_EQ(manager.GetTextFromKey("warning_noInternetButton"), "Retry");

    // The first frame runs the start step, which marks the manager as loaded, raises the shared
    // IsReady flag and sets the default language back to English, whatever the scene gave it.
    scene.Frame();
    EXPECT_TRUE(manager.HasLoaded());
    EXPECT_TRUE(LocalizationReference::IsReady);
    EXPECT_EQ(manager.DefaultLanguage(), Language::eng);
    EXPECT_FALSE(manager.MetaLocalizationDataLoaded());
}

TEST(LocalizationManager, ChoosingAgainUsesTheResetDefaultAndKeepsTheTable) {
    // A French device with a Spanish scene default starts in Spanish; after the start the default
    // is English, so choosing again on that device gives English, while the table keeps the
    // Spanish texts it was filled with.
    LocalizationScene scene({.deviceLanguage = std::nullopt, .defaultLanguage = Language::esp});
    // Needed before choosing again: the default is reset by the start step, not at creation.
    scene.Frame();
    LocalizationManager& manager = scene.Manager();
    ASSERT_EQ(manager.ActiveLanguage(), Language::esp);
    // The device still matches neither language, so the default decides once more, and by now that
    // is eng instead of esp.
    manager.SetActiveLanguage();
    EXPECT_EQ(manager.ActiveLanguage(), Language::eng);
    EXPECT_EQ(manager.GetTextFromKey("preloadedWord_ok"), "Aceptar");

    // Texts added after the change come in the newly chosen language.
    scene.Device().SetLanguage(Language::esp);
    manager.SetActiveLanguage();
    EXPECT_EQ(manager.ActiveLanguage(), Language::esp);
    const InGameData::LocalizationData meta{{Entry("word_later", "Later", "Más tarde")}};
    // This is the first meta table the manager gets, so it is accepted. Its texts are picked by
    // the language active at this call, which leaves a table that can mix languages after a
    // change.
    manager.SetUpLocalization(&meta);
    EXPECT_EQ(manager.GetTextFromKey("word_later"), "Más tarde");
}

// One meta table holds every awkward kind of entry: a key that is already shipped, a repeated key,
// an empty key and an empty translation.
TEST(LocalizationManager, FirstTextOfAKeyWins) {
    const InGameData::LocalizationData meta{{
        Entry("preloadedWord_ok", "Okay from the title", "Vale del título"),
        Entry("word_later", "Later", "Más tarde"),
        Entry("", "no key", "sin clave"),
        Entry("word_later", "Later again", "Más tarde otra vez"),
        Entry("word_no", "No", "No"),
        Entry("untranslated", "Only English", ""),
    }};
    struct Lookup {
        const char* key;
        const char* eng;
        const char* esp;
    };
    const Lookup lookups[] = {
        {"preloadedWord_ok", "OK", "Aceptar"},  // shipped beats meta data
        {"word_later", "Later", "Más tarde"},   // earlier entry beats later one
        {"word_no", "No", "No"},
        {"untranslated", "Only English", ""},      // a key with an empty text is still known
        {"", NotFound.c_str(), NotFound.c_str()},  // entries without a key are dropped
        {"missing_key", NotFound.c_str(), NotFound.c_str()},
    };
    // Each language needs a new scene, since a manager takes a meta table only once and keeps the
    // texts of the language it was filled in.
    for (const Language language : {Language::eng, Language::esp}) {
        SCOPED_TRACE(Name(language));
        LocalizationScene scene({.deviceLanguage = language});
        scene.Frame();
        scene.Manager().SetUpLocalization(&meta);
        EXPECT_TRUE(scene.Manager().MetaLocalizationDataLoaded());
        for (const Lookup& l : lookups)
            EXPECT_EQ(scene.Manager().GetTextFromKey(l.key), language == Language::eng ? l.eng : l.esp) << l.key;
    }
}

// After a table has been accepted, a second one is ignored as a whole. It neither replaces
// "word_later" nor adds "word_no", although that key is new.
TEST(LocalizationManager, AddsTheMetaTableOnlyOnce) {
    LocalizationScene scene({});
    scene.Frame();
    LocalizationManager& manager = scene.Manager();
    const InGameData::LocalizationData first{{Entry("word_later", "Later", "Más tarde")}};
    const InGameData::LocalizationData second{
        {Entry("word_later", "Afterwards", "Después"), Entry("word_no", "No", "No")}};
    manager.SetUpLocalization(&first);
    // Counted after the first table, so any key let in from the second would show as a higher
    // number.
    const std::size_t count = manager.TextCount();
    manager.SetUpLocalization(&second);
    EXPECT_EQ(manager.TextCount(), count);
    EXPECT_EQ(manager.GetTextFromKey("word_later"), "Later");
    EXPECT_EQ(manager.GetTextFromKey("word_no"), NotFound);
    // The manager also keeps the accepted table itself, with both languages, and that copy must
    // still be the first one.
    ASSERT_TRUE(manager.LocalizedData().has_value());
    ASSERT_EQ(manager.LocalizedData()->items.size(), 1u);
    EXPECT_EQ(manager.LocalizedData()->items[0].eng, "Later");
}

// A null table is a failed read, not an empty table. It is logged once and does not use up the
// single chance to add meta texts, so a later table still gets in.
TEST(LocalizationManager, MissingMetaTableIsLoggedAndKeepsTheShippedTexts) {
    Engine::ScopedLogCapture log;
    LocalizationScene scene({});
    scene.Frame();
    LocalizationManager& manager = scene.Manager();
    // Taken after the start and before the null call, so the count covers the shipped texts alone.
    const std::size_t shipped = manager.TextCount();
    manager.SetUpLocalization(nullptr);
    EXPECT_EQ(log.Count(LocalizationManager::MissingTableLog), 1u);
    EXPECT_EQ(manager.TextCount(), shipped);
    EXPECT_EQ(manager.GetTextFromKey("preloadedWord_ok"), "OK");
    EXPECT_FALSE(manager.MetaLocalizationDataLoaded());
    EXPECT_FALSE(manager.LocalizedData().has_value());

    // A later read that brings the table still adds it.
    const InGameData::LocalizationData meta{{Entry("word_later", "Later", "Más tarde")}};
    manager.SetUpLocalization(&meta);
    EXPECT_EQ(manager.GetTextFromKey("word_later"), "Later");
}

TEST(LocalizationManager, UnreadableShippedTableIsLoggedAndLeavesAnEmptyTable) {
    // Three ways to be unreadable: text that is not JSON, JSON that is a list where an object is
    // expected, and an object whose key is a number instead of a string.
    const std::string documents[] = {"not json", "[1, 2]", R"({"items": [{"key": 5}]})"};
    for (const std::string& json : documents) {
        SCOPED_TRACE(json);
        // Has to exist before the scene, because the shipped table is read while the scene boots.
        Engine::ScopedLogCapture log;
        LocalizationScene scene({.shippedJson = json});
        scene.Frame();
        EXPECT_EQ(log.CountContaining("shipped localization"), 1u);
        EXPECT_EQ(scene.Manager().TextCount(), 0u);
        EXPECT_EQ(scene.Manager().GetTextFromKey("preloadedWord_ok"), NotFound);
        // A broken table does not hold up the start: the manager still reports itself loaded, and
        // lookups give the marker.
        EXPECT_TRUE(scene.Manager().HasLoaded());
    }
}

TEST(LocalizationReference, WithoutAManagerEveryTextIsTheNotFoundMarker) {
    // A precondition on shared state: scenes of earlier tests must have taken their manager out of
    // the reference when they were destroyed.
    ASSERT_EQ(LocalizationReference::GetLocalizationManager(), nullptr);
    EXPECT_EQ(LocalizationReference::GetString("preloadedWord_ok"), NotFound);
    EXPECT_EQ(LocalizationReference::GetString("msg_speedUpDemon", {"5"}), NotFound);
    {
        // A running scene without a manager must behave like no scene at all: the frame does not
        // raise IsReady.
        LocalizationScene scene({.withManager = false});
        scene.Frame();
        EXPECT_FALSE(LocalizationReference::IsReady);
        EXPECT_EQ(LocalizationReference::GetString("preloadedWord_ok"), NotFound);
    }
}

// Placeholders are filled by their number, not by their place in the text. "{1} de {0}" with
// "Roma" and "Defensas" becomes "Defensas de Roma", so a translation may change the word order.
TEST(LocalizationReference, FormatsTheTextOfAKeyWithArguments) {
    LocalizationScene scene({.deviceLanguage = Language::esp});
    scene.Frame();
    const InGameData::LocalizationData meta{{
        Entry("msg_speedUpDemon", "Speed up this demon for {0} rubies?", "¿Acelerar este demonio por {0} rubíes?"),
        Entry("two", "{1} of {0}", "{1} de {0}"),
    }};
    scene.Manager().SetUpLocalization(&meta);
    EXPECT_EQ(LocalizationReference::GetString("msg_speedUpDemon", {"25"}), "¿Acelerar este demonio por 25 rubíes?");
    EXPECT_EQ(LocalizationReference::GetString("two", {"Roma", "Defensas"}), "Defensas de Roma");
    // An unknown key gives the bare marker even when arguments are passed.
    EXPECT_EQ(LocalizationReference::GetString("unknown", {"x"}), NotFound);
}

// The reference must point to the manager of the current scene after a reload, and to nothing once
// the application is gone.
TEST(LocalizationReference, FollowsTheManagerAcrossReloadsAndForgetsItWhenDestroyed) {
    {
        LocalizationScene scene({});
        scene.Frame();
        LocalizationManager* first = &scene.Manager();
        ASSERT_EQ(LocalizationReference::GetLocalizationManager(), first);

        scene.App().Scenes().LoadScene("main");
        scene.Frame();
        // Looked up again after the reload; `first` belongs to the scene that was replaced and
        // must not be used from here on.
        LocalizationManager* second = &scene.Manager();
        EXPECT_EQ(LocalizationReference::GetLocalizationManager(), second);
        EXPECT_EQ(LocalizationReference::GetString("preloadedWord_ok"), "OK");
        scene.Frame();
        EXPECT_TRUE(LocalizationReference::IsReady);
    }
    // The closing brace has destroyed the scene and its application, so both the pointer and the
    // ready flag must be back to their initial state.
    EXPECT_EQ(LocalizationReference::GetLocalizationManager(), nullptr);
    EXPECT_FALSE(LocalizationReference::IsReady);
    EXPECT_EQ(LocalizationReference::GetString("preloadedWord_ok"), NotFound);
}

// The title's five documents as the backend serves them.
InGameData::MetaData ReadContentMetaData() {
    // The path is relative, so the tests have to run from the directory that contains
    // content/title.
    InGameData::TitleDataLayout::TitleData titleData;
    for (const std::string_view key : InGameData::TitleDataLayout::Keys())
        titleData.emplace(std::string(key), ReadFile("content/title/" + std::string(key) + ".json"));
    auto meta = InGameData::TitleDataLayout::ReadMetaData(titleData);
    // The function returns a value, so it cannot use ASSERT. It marks the test as failed and hands
    // back empty data, which callers must expect.
    if (!meta) ADD_FAILURE() << meta.Error().Message;
    return meta ? std::move(meta).Value() : InGameData::MetaData{};
}

// Works out the expected table independently from the same two sources and compares it with the
// manager's, once per language.
TEST(LocalizationManager, ResolvesEveryKeyOfTheShippedContent) {
    const InGameData::MetaData meta = ReadContentMetaData();
    ASSERT_FALSE(meta.localizationData.items.empty());
    const auto shipped = InGameData::RecordJson::Read<InGameData::LocalizationData>(
        Localization::ShippedLocalization::Text(), "shipped");
    ASSERT_TRUE(shipped.Ok());

    for (const Language language : {Language::eng, Language::esp}) {
        SCOPED_TRACE(Name(language));
        std::map<std::string, std::string> expected;
        const auto textOf = [language](const InGameData::LocalizationEntry& e) {
            return language == Language::eng ? e.eng : e.esp;
        };
        // try_emplace leaves an existing key alone, so filling in shipped texts before the title's
        // repeats the manager's rule that the first text wins. Swapping the two loops would expect
        // the title's text for shared keys.
        for (const auto& e : shipped.Value().items) expected.try_emplace(e.key, textOf(e));
        for (const auto& e : meta.localizationData.items) expected.try_emplace(e.key, textOf(e));

        LocalizationScene scene({.deviceLanguage = language});
        scene.Frame();
        scene.Manager().SetUpLocalization(&meta.localizationData);
        // Equal sizes rule out extra keys, which the loop below could not notice. An entry with an
        // empty key in the content would fail here, as the manager drops it while `expected`
        // counts it.
        EXPECT_EQ(scene.Manager().TextCount(), expected.size());
        for (const auto& [key, text] : expected) EXPECT_EQ(scene.Manager().GetTextFromKey(key), text) << key;
    }
}

TEST(ShippedLocalization, HasBothLanguagesForTheTextsNeededBeforeTheMetaData) {
    const auto shipped = InGameData::RecordJson::Read<InGameData::LocalizationData>(
        Localization::ShippedLocalization::Text(), "shipped");
    ASSERT_TRUE(shipped.Ok()) << shipped.Error().Message;
    std::map<std::string, InGameData::LocalizationEntry> byKey;
    for (const auto& e : shipped.Value().items) {
        // emplace reports false for a key that is already there. A duplicate would otherwise go
        // unnoticed, since its later text is never shown.
        EXPECT_TRUE(byKey.emplace(e.key, e).second) << "duplicated " << e.key;
        // Stricter than for meta entries, where an empty translation is allowed and is shown as an
        // empty text.
        EXPECT_FALSE(e.eng.empty()) << e.key;
        EXPECT_FALSE(e.esp.empty()) << e.key;
    }
    const char* needed[] = {
        "warning_updateTitle",
        "warning_updateRequired",
        "warning_updateSuggested",
        "warning_updateButton",
        "warning_noButton",
        "warning_onMaintenanceTitle",
        "warning_onMaintenanceDescription",
        "preloadedWord_ok",
        "warning_noInternetTitle",
        "warning_noInternetDescription",
        "warning_noInternetButton",
        "warning_duplicatedLoginTitle",
        "warning_duplicatedLoginDescription",
        "time_minute",
        "time_minutes",
        "time_hour",
        "time_hours",
        "time_and1minute",
        "time_and",
    };
    for (const char* key : needed) EXPECT_TRUE(byKey.contains(key)) << key;

    // Shipped texts hide the title's, so the two must not drift apart.
    const InGameData::MetaData meta = ReadContentMetaData();
    // Only keys present in both tables are compared. If the title changed "preloadedWord_ok" to
    // another word, players would still see the shipped "OK", and this loop would report the
    // difference.
    for (const auto& e : meta.localizationData.items) {
        const auto it = byKey.find(e.key);
        if (it == byKey.end()) continue;
        EXPECT_EQ(it->second.eng, e.eng) << e.key;
        EXPECT_EQ(it->second.esp, e.esp) << e.key;
    }
}

}  // namespace
