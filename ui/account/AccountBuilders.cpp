/*
 * Builds the account widgets of the UI scene in code and wires them to the components that drive
 * them. Small helpers make the styled labels, buttons, input fields, cards and rows, and the panel
 * builders combine them and store pointers to the widgets in the panel component. The public
 * builders then join the pieces: the account menu goes into a container on the screens' root, the
 * settings part links its buttons to the panels, and the leaderboards screen gets its own
 * container, view and nickname panel. Positions are fixed numbers that depend on each other, so
 * moving one widget usually means moving its neighbours.
 */
#include "ui/account/AccountBuilders.h"

#include <string>

#include "accounts/auth/AuthMenu.h"
#include "accounts/auth/PlayFabLoginUIManager.h"
#include "accounts/auth/PlayFabRegisterUIManager.h"
#include "accounts/leaderboards/NicknameChangeUiHandler.h"
#include "accounts/leaderboards/VisualLeaderboardsManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "ui/account/AccountConnectButton.h"
#include "ui/account/AccountContainer.h"
#include "ui/account/AccountPanels.h"
#include "ui/account/AccountStatusView.h"
#include "ui/account/InputFieldLook.h"
#include "ui/account/LeaderboardView.h"
#include "ui/account/UILeaderboardsScreen.h"
#include "ui/screens/ScreenBuilders.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;
using Engine::UI::TextAnchor;

namespace {

// Colour comes before wrap in the parameters, so a label that wraps has to name its colour too,
// even when it wants the default one.
Factory::LabelStyle AccountStyle(float size, const char* font, TextAnchor alignment,
                                 Engine::UI::Color color = Style::TextOnDark, bool wrap = false) {
    Factory::LabelStyle style;
    style.size = size;
    style.font = font;
    style.alignment = alignment;
    style.color = color;
    style.wrap = wrap;
    return style;
}

// The factory returns the button component, while the object to be placed comes back through
// `parts`. Callers pass an empty string for whichever of text key and icon the button does not
// use.
UtilityButton& AccountButton(Engine::GameObject& parent, const char* name, const char* sprite, const char* key,
                             const char* icon, Engine::UI::Vec2 position, Engine::UI::Vec2 size) {
    Factory::ButtonParts parts;
    auto& button = Factory::Button<UtilityButton>(parent, name, sprite, key, icon, &parts);
    RectOf(*parts.object).PlaceTopLeft(position, size);
    return button;
}

// A one-line field with its hint; a password field shows dots.
Engine::UI::InputField& AccountField(Engine::GameObject& parent, const char* name, const char* hintKey, float y,
                                     bool password, int limit) {
    // The background panel's object is the field itself: the labels are its children, and both the
    // InputField and its InputFieldLook are components on it.
    auto& background = Factory::Panel(parent, name, "panel_inner");
    Engine::GameObject& object = background.Object();
    // 24 on each side of 412 fills the 460-wide card. At 52 high, fields placed 62 apart leave a
    // gap of 10: one at 74 ends at 126 and the next starts at 136.
    RectOf(object).PlaceTopLeft({24, y}, {412, 52});
    const auto style = AccountStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleLeft);
    auto& text = Factory::PlainLabel(object, "Text", "", style);
    // Text, hint and dots use the same insets, so whichever is shown starts at the same place.
    // Change them together.
    RectOf(text.Object()).Stretch({14, 4, 14, 4});
    auto& hint = Factory::Label(object, "Hint", hintKey, AccountStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleLeft, Style::TextMuted));
    RectOf(hint.Object()).Stretch({14, 4, 14, 4});
    auto& field = object.AddComponent<Engine::UI::InputField>();
    field.SetCharacterLimit(limit);
    field.SetTargetGraphic(&background);
    auto& look = object.AddComponent<InputFieldLook>();
    look.hint = &hint.Object();
    // The real text label stays wired to the field below, but its object is switched off so the
    // password is never drawn from it. The look gets a second label over the same area for the
    // masked form.
    if (password) {
        auto& dots = Factory::PlainLabel(object, "Masked", "", style);
        RectOf(dots.Object()).Stretch({14, 4, 14, 4});
        look.masked = &dots;
        text.Object().SetActive(false);
    }
    // The hint is not passed here, hence the null: it belongs to the InputFieldLook set up above.
    field.SetTextComponents(&text, nullptr);
    return field;
}

// A card over the whole screen: a dim behind, the frame, a title, a close control, the
// explanation line and the loading line. Returns the card's frame for the fields.
Engine::GameObject& AccountPanelFrame(Engine::GameObject& panelObject, AccountPanel& panel, const char* titleKey,
                                      float height) {
    // Fills in the parts of `panel` that all account cards share (close button, explanation,
    // loading line). The caller adds its own fields to the returned frame afterwards and sets the
    // remaining pointers itself.
    RectOf(panelObject).Stretch();
    Factory::Dim(panelObject);
    auto& frame = Factory::Panel(panelObject, "Frame", "popup_frame");
    RectOf(frame.Object()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {460, height});
    auto& title = Factory::Label(frame.Object(), "Title", titleKey, AccountStyle(Style::SectionSize + 2, Style::TitleFont, TextAnchor::MiddleCenter));
    // 60 + 340 + 60 makes 460, so the title is centred and ends at 400. The close button, 48 wide
    // and 10 from the right edge, starts at 402, so a wider title would run under it.
    RectOf(title.Object()).PlaceTopLeft({60, 18}, {340, 40});
    Factory::ButtonParts parts;
    panel.closeButton = &Factory::Button<UtilityButton>(frame.Object(), "ButtonClosePanel", "button_round", "", "icon_close", &parts);
    RectOf(*parts.object).Place({1, 0}, {1, 0}, {-10, 10}, {48, 48});
    auto& error = Factory::PlainLabel(frame.Object(), "Explanation", "",
                                      AccountStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleCenter, Style::Negative, true));
    RectOf(error.Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -92}, {412, 48});
    error.Object().SetActive(false);
    panel.errorText = &error;
    auto& loading = Factory::Label(frame.Object(), "Loading", "account_loading",
                                   AccountStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleCenter, Style::Glow));
    // Same rectangle as the explanation above, so the two texts would overprint if both were
    // active. Both start hidden.
    RectOf(loading.Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -92}, {412, 48});
    loading.Object().SetActive(false);
    panel.loadingIndicator = &loading.Object();
    // The card starts closed and is shown through the panel's Open. Fields added to the frame
    // after this point join an inactive panel.
    panelObject.SetActive(false);
    return frame.Object();
}

// Builds the login card with three ways on: log in, have a recovery mail sent, or go to
// registration. `registerPanel` stays unset here because that panel does not exist yet;
// BuildAccountMenu links it.
LoginPanel& BuildLoginPanel(Engine::GameObject& screen) {
    Engine::GameObject& object = CreateUIObject(screen, "LoginPanel");
    object.AddComponent<Accounts::PlayFabLoginUIManager>().ShowWhenLoginOk = "login_success";
    auto& panel = object.AddComponent<LoginPanel>();
    Engine::GameObject& frame = AccountPanelFrame(object, panel, "login_title", 560);
    // User names are limited to 20 characters, passwords and mail addresses to 100.
    // BuildRegisterPanel uses the same limits, so whatever can be typed when registering can also
    // be typed here; keep the two in step.
    panel.usernameField = &AccountField(frame, "UsernameField", "login_userName", 74, false, 20);
    panel.passwordField = &AccountField(frame, "PasswordField", "login_password", 136, true, 100);
    panel.loginButton = &AccountButton(frame, "ButtonLogin", "button_primary", "login_button", "", {24, 200}, {412, Style::ButtonHeight});
    auto& forgot = Factory::Label(frame, "RecoveryHint", "login_recoveryHint",
                                  AccountStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, Style::TextMuted, true));
    RectOf(forgot.Object()).PlaceTopLeft({24, 268}, {412, 36});
    // This address serves the recovery button only by position: the hint above ends at 304 (268 +
    // 36), the field runs from 306 to 358, and the button follows at 368.
    panel.emailField = &AccountField(frame, "EmailField", "login_email", 306, false, 100);
    panel.recoveryButton = &AccountButton(frame, "ButtonSendRecovery", "button_secondary", "login_sendRecovery", "",
                                          {24, 368}, {412, Style::ButtonHeight});
    panel.registerButton = &AccountButton(frame, "ButtonOpenRegister", "button_secondary", "account_register", "",
                                          {24, 432}, {412, Style::ButtonHeight});
    return panel;
}

// Reuses the hint keys of the login card but prefixes the field objects with "Register", which
// keeps their names distinct from the login fields on the same screen for scripts that tap by
// name.
RegisterPanel& BuildRegisterPanel(Engine::GameObject& screen) {
    Engine::GameObject& object = CreateUIObject(screen, "RegisterPanel");
    object.AddComponent<Accounts::PlayFabRegisterUIManager>().ShowWhenRegisterOk = "register_success";
    auto& panel = object.AddComponent<RegisterPanel>();
    Engine::GameObject& frame = AccountPanelFrame(object, panel, "register_title", 420);
    panel.usernameField = &AccountField(frame, "RegisterUsernameField", "login_userName", 74, false, 20);
    panel.emailField = &AccountField(frame, "RegisterEmailField", "login_email", 136, false, 100);
    panel.passwordField = &AccountField(frame, "RegisterPasswordField", "login_password", 198, true, 100);
    panel.registerButton = &AccountButton(frame, "ButtonRegister", "button_primary", "register_button", "",
                                          {24, 264}, {412, Style::ButtonHeight});
    return panel;
}

// Called once for the settings screen and once for the leaderboards screen, so each has its own
// panel and its own change handler. The rule text ends at 102 (66 + 36), just above the field at
// 104.
NicknamePanel& BuildNicknamePanel(Engine::GameObject& screen) {
    Engine::GameObject& object = CreateUIObject(screen, "NicknamePanel");
    auto& handler = object.AddComponent<Accounts::NicknameChangeUiHandler>();
    handler.messageToShowOnChange = "nickname_changed";
    auto& panel = object.AddComponent<NicknamePanel>();
    Engine::GameObject& frame = AccountPanelFrame(object, panel, "nickname_title", 300);
    auto& rule = Factory::Label(frame, "Rule", "nickname_rule",
                                AccountStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, Style::TextMuted, true));
    RectOf(rule.Object()).PlaceTopLeft({24, 66}, {412, 36});
    panel.nicknameField = &AccountField(frame, "NicknameField", "nickname_hint", 104, false, 40);
    panel.confirmButton = &AccountButton(frame, "ButtonConfirmNickname", "button_primary", "nickname_confirm", "",
                                         {24, 168}, {412, Style::ButtonHeight});
    return panel;
}

// Text key and icon are left empty for the factory because the row lays out its own icon, method
// name, information line and status badge. `kind` has to be set before the component starts: Start
// picks the handler from it, and State later casts that handler by it.
AccountConnectButton& ConnectButton(Engine::GameObject& parent, const char* name, AccountConnectButton::Kind kind,
                                    const char* nameKey, const char* icon, float y) {
    Factory::ButtonParts parts;
    auto& button = Factory::Button<AccountConnectButton>(parent, name, "button_secondary", "", "", &parts);
    button.kind = kind;
    // Rows are 76 high and the callers place them 84 apart (72, 156, 240), which leaves 8 between
    // them.
    RectOf(*parts.object).PlaceTopLeft({0, y}, {500, 76});
    Engine::GameObject& object = *parts.object;
    auto& image = Factory::Icon(object, "Icon", icon);
    RectOf(image.Object()).Place({0, 0.5f}, {0, 0.5f}, {14, 0}, {44, 44});
    auto& label = Factory::Label(object, "Method", nameKey, AccountStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleLeft));
    // The texts end at 320 (70 + 250). The badge, 160 wide and 12 from the right edge of 500,
    // starts at 328, so longer texts have 8 to spare.
    RectOf(label.Object()).PlaceTopLeft({70, 8}, {250, 30});
    button.informationText = &Factory::PlainLabel(object, "Information", "",
                                                  AccountStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, Style::TextMuted));
    RectOf(button.informationText->Object()).PlaceTopLeft({70, 38}, {250, 28});
    // Starts in the unlinked colour with no status text; AccountConnectButton::Show sets both once
    // the state is known.
    auto& badge = Factory::Panel(object, "StatusBadge", "", Style::Negative);
    RectOf(badge.Object()).Place({1, 0.5f}, {1, 0.5f}, {-12, 0}, {160, 40});
    // The badge lies on top of the button, so it is kept out of raycasts and does not take presses
    // meant for the button.
    badge.SetRaycastTarget(false);
    button.background = &badge;
    button.statusText = &Factory::PlainLabel(badge.Object(), "Status", "",
                                             AccountStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleCenter));
    RectOf(button.statusText->Object()).Stretch({6, 2, 6, 2});
    return button;
}

// Makes one empty row and returns pointers to its parts; the widgets themselves belong to the
// scene under `parent`. Serves both the scrolling list and the player's own row, so a layout
// change here affects both.
LeaderboardView::RowWidgets LeaderboardRowWidgets(Engine::GameObject& parent, std::string name, float y) {
    LeaderboardView::RowWidgets row;
    auto& background = Factory::Panel(parent, std::move(name), "panel_inner");
    background.SetRaycastTarget(false);
    row.object = &background.Object();
    row.background = &background;
    RectOf(*row.object).PlaceTopLeft({0, y}, {500, 48});
    row.rank = &Factory::PlainLabel(*row.object, "Rank", "", AccountStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleCenter, Style::Glow));
    // Columns within the 500 width: rank 6 to 76, player 84 to 344, score 344 to 488. The player
    // column ends exactly where the score begins, so widening one means narrowing the other.
    RectOf(row.rank->Object()).PlaceTopLeft({6, 4}, {70, 40});
    row.player = &Factory::PlainLabel(*row.object, "Player", "", AccountStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleLeft));
    RectOf(row.player->Object()).PlaceTopLeft({84, 4}, {260, 40});
    row.score = &Factory::PlainLabel(*row.object, "Score", "", AccountStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleRight));
    RectOf(row.score->Object()).PlaceTopLeft({344, 4}, {144, 40});
    // Rows start hidden, so a board without data shows no blank strips.
    row.object->SetActive(false);
    return row;
}

}  // namespace

void BuildAccountServices(Engine::GameObject& screens) {
    Engine::GameObject& object = CreateUIObject(screens, "AccountServices");
    auto& menu = object.AddComponent<Accounts::AuthMenu>();
    // The container sits on `screens` itself, not on the child that holds the menu, so that it
    // covers the screens below. The two null entries are skipped by
    // AccountContainer::SetContainer.
    screens.AddComponent<AccountContainer>(AccountContainer::Values{&menu, nullptr, nullptr});
}

void BuildAccountMenu(Engine::GameObject& content) {
    // The panels are built two levels above `content`, so content with a parent must also have a
    // grandparent. Without a parent, they are built inside `content` itself.
    Engine::GameObject& screen = content.Parent() != nullptr ? *content.Parent()->Parent() : content;
    auto& status = content.AddComponent<AccountStatusView>();
    auto& title = Factory::Label(content, "AccountTitle", "account_title",
                                 AccountStyle(Style::SectionSize, Style::TitleFont, TextAnchor::MiddleLeft, Style::Gold));
    RectOf(title.Object()).PlaceTopLeft({0, 0}, {300, 34});
    auto& loading = Factory::Label(content, "AccountLoading", "account_loading",
                                   AccountStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleRight, Style::Glow));
    // Shares the first line with the title: the title takes 0 to 300, this one 300 to 500, aligned
    // right.
    RectOf(loading.Object()).PlaceTopLeft({300, 0}, {200, 34});
    loading.Object().SetActive(false);
    status.loadingIndicator = &loading.Object();
    auto& idCaption = Factory::Label(content, "PlayerIdCaption", "account_playerId",
                                     AccountStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, Style::TextMuted));
    RectOf(idCaption.Object()).PlaceTopLeft({0, 36}, {150, 28});
    status.playerIdText = &Factory::PlainLabel(content, "PlayerId", "",
                                               AccountStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleLeft, Style::TextMuted));
    RectOf(status.playerIdText->Object()).PlaceTopLeft({150, 36}, {350, 28});

    // The panels cover the whole settings screen.
    LoginPanel& login = BuildLoginPanel(screen);
    RegisterPanel& registration = BuildRegisterPanel(screen);
    NicknamePanel& nickname = BuildNicknamePanel(screen);
    // Can only be linked now that both panels exist; it is what the login card's register button
    // leads to.
    login.registerPanel = &registration;

    auto& userName = ConnectButton(content, "ButtonUserName", AccountConnectButton::Kind::UserName, "account_userName",
                                   "icon_account_user", 72);
    // Only the user-name row needs a panel. The Facebook and Google rows below call the account
    // menu directly when pressed.
    userName.panel = &login;
    ConnectButton(content, "ButtonFacebook", AccountConnectButton::Kind::Facebook, "account_facebook", "icon_account_facebook", 156);
    ConnectButton(content, "ButtonGoogle", AccountConnectButton::Kind::Google, "account_google", "icon_account_google", 240);

    auto& nicknameButton = AccountButton(content, "ButtonChangeNickname", "button_secondary", "account_changeNickname", "",
                                         {0, 332}, {500, Style::ButtonHeight});
    // The capture refers to the panel component, not to this function's local, so it stays valid
    // after the return for as long as the panel lives. Panel and button are built for the same
    // screen.
    nicknameButton.OnSubmitted.Add([&nickname] { nickname.Open(); });
}

// Builds the nickname row at the top, the board with its title and controls below it, and the
// player's own row at the bottom. The screen component receives the controls, the view receives
// the widgets that show scores.
UIScreen& BuildLeaderboardsScreen(Engine::GameObject& parent) {
    ScreenFrame frame;
    auto& screen = BuildTitledScreen<UILeaderboardsScreen>(parent, "UILeaderboardsScreen", "menu_leaderboards", &frame);
    Engine::GameObject& content = *frame.content;

    // The player's nickname, and the control that changes it.
    auto& nicknameRow = Factory::Panel(content, "NicknameRow", "panel_inner");
    RectOf(nicknameRow.Object()).PlaceTopLeft({0, 0}, {500, 56});
    auto& playerIcon = Factory::Icon(nicknameRow.Object(), "Icon", "icon_player");
    RectOf(playerIcon.Object()).Place({0, 0.5f}, {0, 0.5f}, {10, 0}, {40, 40});
    screen.nicknameText = &Factory::PlainLabel(nicknameRow.Object(), "MyNickname", "",
                                               AccountStyle(Style::SectionSize, Style::TitleFont, TextAnchor::MiddleLeft));
    RectOf(screen.nicknameText->Object()).PlaceTopLeft({58, 6}, {270, 44});
    screen.nicknameButton = &AccountButton(nicknameRow.Object(), "ButtonChangeNickname", "button_secondary",
                                           "leaderboard_changeNickname", "", {332, 4}, {164, 48});

    // Which board, and the control that shows the other one.
    Engine::GameObject& boardObject = CreateUIObject(content, "Board");
    // The nickname row is 56 high, so starting at 64 leaves a gap of 8.
    RectOf(boardObject).Stretch({0, 64, 0, 0});
    auto& view = boardObject.AddComponent<LeaderboardView>();
    auto& leaderboards = boardObject.AddComponent<Accounts::VisualLeaderboardsManager>();
    // Supplies the leaderboards manager and the view from the screen's own object. The menu entry
    // is null because BuildAccountServices already provides it from the container further up.
    screen.Object().AddComponent<AccountContainer>(AccountContainer::Values{nullptr, &leaderboards, &view});
    screen.leaderboards = &leaderboards;
    view.titleText = &Factory::PlainLabel(boardObject, "BoardName", "",
                                          AccountStyle(Style::SectionSize, Style::TitleFont, TextAnchor::MiddleLeft, Style::Gold));
    RectOf(view.titleText->Object()).PlaceTopLeft({0, 4}, {220, 48});
    screen.nextButton = &AccountButton(boardObject, "ButtonNextLeaderboard", "button_primary", "leaderboard_next", "",
                                       {230, 0}, {200, Style::ButtonHeight});
    screen.reloadButton = &AccountButton(boardObject, "ButtonReloadLeaderboards", "button_round", "", "icon_reload",
                                         {444, 4}, {Style::ButtonHeight - 8, Style::ButtonHeight - 8});

    // The top rows scroll; the player's own row stays below them.
    Engine::GameObject& listObject = CreateUIObject(boardObject, "Rows");
    // Keeps 64 free at the top for the board's name and buttons, and 64 at the bottom for the
    // player's row area, which is 56 high.
    RectOf(listObject).Stretch({0, 64, 0, 64});
    auto& scroll = listObject.AddComponent<Engine::UI::ScrollView>();
    scroll.SetDirections(false, true);
    Engine::GameObject& rows = CreateUIObject(listObject, "RowsContent");
    // The height is fixed from the row count: 30 rows at 52 make 1560. Rows are 48 high, so the
    // last starts at 1508 and ends at 1556. The 52 here must match the step in the loop below.
    RectOf(rows).Place({0, 0}, {0, 0}, {0, 0}, {500, 52.0f * AccountLayout::LeaderboardRows});
    scroll.SetContent(&RectOf(rows));
    for (int i = 0; i < AccountLayout::LeaderboardRows; ++i)
        view.rows.push_back(LeaderboardRowWidgets(rows, "Row" + std::to_string(i + 1), 52.0f * static_cast<float>(i)));
    // A child of the list, not of the scrolled content, so the message stays in place when the
    // rows move.
    auto& empty = Factory::Label(listObject, "NoScores", "leaderboard_empty",
                                 AccountStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleCenter, Style::TextMuted, true));
    RectOf(empty.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 60});
    view.emptyText = &empty.Object();

    Engine::GameObject& mine = CreateUIObject(boardObject, "PlayerRowArea");
    RectOf(mine).Place({0, 1}, {0, 1}, {0, 0}, {500, 56});
    // An offset of 4 centres the 48-high row in its area of 56.
    view.playerRow = LeaderboardRowWidgets(mine, "PlayerRow", 4);
    view.playerRow.background->SetColor(Style::Glow);

    // Parented to the whole screen instead of the content area, so the dim covers the title as
    // well.
    screen.nicknamePanel = &BuildNicknamePanel(screen.Object());
    return screen;
}

}  // namespace UI
