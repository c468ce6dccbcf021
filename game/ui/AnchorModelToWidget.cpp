/*
 * Carries the widget's centre from the GUI camera to the screen and from there into the 3D
 * camera's world, on each physics step. Without either camera or the widget, the model stays where
 * it is.
 */
#include "game/ui/AnchorModelToWidget.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIWidget.h"

void AnchorModelToWidget::OnEnable() {
    engine::GameObject* tagged = engine::GameObject::FindWithTag("GUICamera");
    cameraGUI = tagged ? tagged->GetComponent<engine::Camera>() : nullptr;
    if (!cameraGUI) engine::Log::Warn("AnchorModelToWidget on '{}': no camera tagged GUICamera", gameObject()->name);
}

void AnchorModelToWidget::FixedUpdate() {
    if (!cameraGUI || !cameraGUI3D || !anchoredWidget) return;
    const engine::UIRect rect = anchoredWidget->localRect();
    const glm::vec2 centre = (rect.min + rect.max) * 0.5f;
    glm::vec3 screen = cameraGUI->WorldToScreenPoint(anchoredWidget->transform()->TransformPoint({centre, 0.0f}));
    // The depth from the first camera means nothing to the second, so it is replaced by one 2
    // units beyond the near plane, where the model isn't clipped.
    screen.z = cameraGUI3D->nearClipPlane() + 2.0f;
    transform()->SetPosition(cameraGUI3D->ScreenToWorldPoint(screen));
}

BV_REFLECT(AnchorModelToWidget, engine::Behaviour, BV_FIELD(AnchorModelToWidget, anchoredWidget),
           BV_FIELD(AnchorModelToWidget, cameraGUI3D))
