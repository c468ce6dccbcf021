/*
 * Refits the mask on every frame, so it follows a widget that changes size: 200 by 100 at 50
 * percent gives 100 by 50.
 */
#include "game/ui/AdaptMaskToWidget.h"

#include "engine/ui/UISpriteMask.h"
#include "engine/ui/UIWidget.h"

void AdaptMaskToWidget::Awake() { mask = GetComponent<engine::UISpriteMask>(); }

void AdaptMaskToWidget::Update() {
    if (mask && widget) mask->SetSize(MaskSize({widget->width(), widget->height()}, sizePercentage));
}

BV_REFLECT(AdaptMaskToWidget, engine::Behaviour, BV_FIELD(AdaptMaskToWidget, widget),
           BV_FIELD(AdaptMaskToWidget, sizePercentage))
