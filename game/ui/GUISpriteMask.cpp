/*
 * Finds a mask and a sprite on waking, then copies the sprite's width and height to the mask each
 * frame.
 */
#include "game/ui/GUISpriteMask.h"

#include "engine/ui/UISprite.h"
#include "engine/ui/UISpriteMask.h"

void GUISpriteMask::Awake() {
    mask = GetComponent<engine::UISpriteMask>();
    sprite = GetComponent<engine::UISprite>();
}

void GUISpriteMask::Update() {
    if (mask && sprite) mask->SetSize({sprite->width(), sprite->height()});
}

BV_REFLECT(GUISpriteMask, engine::Behaviour)
