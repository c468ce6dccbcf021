/*
 * Spins a halo and takes it through waiting, growing, holding, shrinking and hiding. Awake records
 * the authored pose, and OnEnable restarts the clock and shows the renderers. Update turns the
 * halo and lets Scale choose the phase from `scaleUp` and the two timestamps. OnDisable restores
 * the small size and the growing phase, so the next show starts afresh.
 */
#include "game/track_contents/ItemBackInBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kDegreesPerFrameUnit = 60.0f;

}  // namespace

void ItemBackInBox::Awake() {
    // The pose must be read before Rest, which overwrites the scale.
    iniRot = transform()->rotation();
    iniScale = transform()->localScale();
    minScale = glm::vec3(1.0f);
    Rest();
}

void ItemBackInBox::OnEnable() {
    time = engine::Time::time();
    SetShown(true);
}

void ItemBackInBox::SetShown(bool shown) {
    // Once shrunk, Scale asks for hiding every frame; this spares the search through the children.
    if (shown == shown_) return;
    shown_ = shown;
    for (engine::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetEnabled(shown);
}

void ItemBackInBox::OnDisable() { Rest(); }

void ItemBackInBox::Rest() {
    transform()->SetRotation(iniRot);
    scaleUp = true;
    transform()->SetLocalScale(minScale);
}

void ItemBackInBox::Update() {
    // The default speed of 0.3 gives 0.3 * 60 = 18 degrees per second.
    transform()->Rotate(glm::vec3(0.0f, 0.0f, 1.0f), speedRot * engine::Time::deltaTime() * kDegreesPerFrameUnit);
    Scale();
}

void ItemBackInBox::Scale() {
    const float now = engine::Time::time();
    if (now - time < startTime) return;
    engine::Transform* halo = transform();
    const glm::vec3 current = halo->localScale();
    const glm::vec3 step(scaleSpeed, scaleSpeed, 0.0f);
    if (scaleUp) {
        // Only y is compared, and a whole step is added per frame. With a rest size of 3 and a
        // step of 0.8, y goes 1, 1.8, 2.6, 3.4, so it can pass the rest size by less than one
        // step.
        if (iniScale.y > current.y) {
            halo->SetLocalScale(current + step);
        } else {
            scaleUp = false;
            changeScaleTime = now;
        }
        return;
    }
    if (!(now - changeScaleTime > endTime)) return;
    if (minScale.y < current.y)
        halo->SetLocalScale(current - step);
    else
        SetShown(false);
}

BV_REFLECT(ItemBackInBox, engine::Behaviour, BV_FIELD(ItemBackInBox, startTime), BV_FIELD(ItemBackInBox, endTime),
           BV_FIELD(ItemBackInBox, speedRot), BV_FIELD(ItemBackInBox, scaleSpeed))
