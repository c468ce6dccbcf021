#pragma once

#include "engine/core/Behaviour.h"

// Base of the bosses that cross the road. The scheduler only needs to hold the boss on
// the road so far; the bosses' activation, flight and bombs are built on this class.
class BossBehaviour : public engine::Behaviour {};
