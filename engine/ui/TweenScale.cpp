/*
 * Blends the local scale linearly, component by component, between two ends.
 */
#include "engine/ui/TweenScale.h"

#include "engine/core/Transform.h"

namespace engine {

BV_REFLECT(TweenScale, UITweener, BV_FIELD(TweenScale, from), BV_FIELD(TweenScale, to))

void TweenScale::SetStartToCurrentValue() { from = transform()->localScale(); }
void TweenScale::SetEndToCurrentValue() { to = transform()->localScale(); }
// Not clamped: from 1 to 2, a value of 1.1 gives 2.1.
void TweenScale::Apply(float value) { transform()->SetLocalScale(from + (to - from) * value); }

}  // namespace engine
