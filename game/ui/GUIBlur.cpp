/*
 * Registers GUIBlur for reflection as a Behaviour with no fields.
 */
#include "game/ui/GUIBlur.h"

BV_REFLECT(GUIBlur, engine::Behaviour)
