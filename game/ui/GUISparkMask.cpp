/*
 * Sizes a mask from the parent's sprite on every frame and derives the end points of a child's
 * tween from that size, so both follow a sprite that is resized.
 */
#include "game/ui/GUISparkMask.h"

#include "engine/ui/TweenPosition.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISpriteMask.h"
#include "game/ui/AdaptMaskToWidget.h"

void GUISparkMask::Awake() {
    mask = GetComponent<engine::UISpriteMask>();
    engine::Transform* parent = transform()->parent();
    sprite = parent ? parent->gameObject()->GetComponent<engine::UISprite>() : nullptr;
    tween = GetComponentInChildren<engine::TweenPosition>(true);
}

void GUISparkMask::Update() {
    if (!mask || !sprite) return;
    const glm::vec2 size = AdaptMaskToWidget::MaskSize({sprite->width(), sprite->height()}, sizePercentage);
    mask->SetSize(size);
    if (!tween) return;
    const glm::vec2 reach = size * distFactor;
    // With a size of 200 by 100 and distFactor 1, the tween runs from (-200, 100) to (200, -100);
    // each end keeps its own z.
    tween->from = {-reach.x, reach.y, tween->from.z};
    tween->to = {reach.x, -reach.y, tween->to.z};
}

BV_REFLECT(GUISparkMask, engine::Behaviour, BV_FIELD(GUISparkMask, distFactor), BV_FIELD(GUISparkMask, sizePercentage))
