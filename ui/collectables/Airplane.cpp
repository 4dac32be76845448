#include "ui/collectables/Airplane.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/OrthographicCamera.h"
#include "engine/ui/RectTransform.h"
#include "ui/collectables/MoveGameobject.h"
#include "ui/collectables/SkyPlacement.h"
#include "ui/screens/UIStyle.h"

namespace UI {

using Engine::UI::Vec2;

namespace {
constexpr float AirplaneShadowAlpha = 0.28f;
// The shadow falls down and to the right, further the larger the airplane is drawn.
constexpr Vec2 AirplaneShadowOffset{0.14f, 0.3f};
}  // namespace

Vec2 Airplane::ScreenCenter() const {
    if (camera == nullptr || mover == nullptr) return {};
    return SkyPlacement::ScreenPoint(*camera, mover->position);
}

Engine::UI::Rect Airplane::TouchRect() const {
    const Engine::UI::RectTransform* rect = Object().GetComponent<Engine::UI::RectTransform>();
    return rect != nullptr ? rect->WorldRect() : Engine::UI::Rect{};
}

void Airplane::Place() {
    if (camera == nullptr || mover == nullptr) return;
    const float drawn = WorldSize * camera->PointsPerUnit();
    const Vec2 size{drawn * mover->scale.x, drawn * mover->scale.y};
    const float touch = std::max({size.x, size.y, Style::TouchTarget});
    SkyPlacement::Place(Engine::UI::RectOf(Object()), *camera, mover->position, {touch, touch});
    if (body != nullptr) {
        Engine::UI::RectOf(body->Object()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        body->SetRotationDegrees(mover->rotationDegrees);
    }
    if (shadow != nullptr) {
        Engine::UI::RectOf(shadow->Object())
            .Place({0.5f, 0.5f}, {0.5f, 0.5f}, {size.x * AirplaneShadowOffset.x, size.y * AirplaneShadowOffset.y},
                   {size.x * 0.85f, size.y * 0.85f});
        shadow->SetRotationDegrees(mover->rotationDegrees);
    }
}

bool Airplane::AcceptsPointer() const {
    return flying && Selectable::AcceptsPointer() && mover != nullptr && !mover->Landed();
}

void Airplane::SetFlying(bool value) {
    flying = value;
    if (touchTarget == nullptr) touchTarget = Object().GetComponent<Engine::UI::Image>();
    // Landing hides it (subscribing twice does nothing).
    if (mover != nullptr) mover->OnAirplaneLanded.Add(this, &Airplane::OnLanded);
    for (Engine::UI::Image* image : {touchTarget, body, shadow})
        if (image != nullptr) image->SetEnabled(value);
    if (mover != nullptr && !value) mover->SetEnabled(false);
    // Presses and placement stop with it.
    SetEnabled(value);
}

// A shot fires on the press: the airplane moves on while the finger is down.
void Airplane::OnPointerDown(Vec2 position) {
    Selectable::OnPointerDown(position);
    InvokeOnUserTap();
}

void Airplane::Update() {
    Selectable::Update();
    Place();
}

Airplane& BuildAirplane(Engine::GameObject& sky, Engine::UI::OrthographicCamera& camera) {
    Engine::GameObject& object = Engine::UI::CreateUIObject(sky, "Airplane");
    // The touch target: clear, but it takes the press.
    object.AddComponent<Engine::UI::Image>().SetColor(Style::Clear);
    Engine::GameObject& shadowObject = Engine::UI::CreateUIObject(object, "Shadow");
    auto& shadow = shadowObject.AddComponent<Engine::UI::Image>();
    shadow.SetSprite("airplane_shadow");
    shadow.SetAlpha(AirplaneShadowAlpha);
    shadow.SetRaycastTarget(false);
    Engine::GameObject& bodyObject = Engine::UI::CreateUIObject(object, "Body");
    auto& body = bodyObject.AddComponent<Engine::UI::Image>();
    body.SetSprite("airplane");
    body.SetRaycastTarget(false);
    // The mover first, so each frame the airplane is placed where it has just moved.
    auto& mover = object.AddComponent<MoveGameobject>();
    mover.deactivateOnLanding = false;
    auto& airplane = object.AddComponent<Airplane>();
    airplane.mover = &mover;
    airplane.body = &body;
    airplane.shadow = &shadow;
    airplane.camera = &camera;
    airplane.SetFlying(false);
    return airplane;
}

}  // namespace UI
