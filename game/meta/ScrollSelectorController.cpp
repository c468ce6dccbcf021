/*
 * Registers the carousel's abstract content source for reflection, with no fields.
 */
#include "game/meta/ScrollSelectorController.h"

BV_REFLECT(ScrollSelectorController, engine::Behaviour)
