#include "game/ui/GUIGrid.h"

BV_REFLECT(GUIGrid, engine::Behaviour)
