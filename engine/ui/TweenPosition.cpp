/*
 * Blends the local position linearly between two captured or loaded ends.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/core/Transform.h"

namespace engine {

BV_REFLECT(TweenPosition, UITweener, BV_FIELD(TweenPosition, from), BV_FIELD(TweenPosition, to))

void TweenPosition::SetStartToCurrentValue() { from = transform()->localPosition(); }
void TweenPosition::SetEndToCurrentValue() { to = transform()->localPosition(); }
// Not clamped: from 0 to 10, a curve value of 1.1 overshoots to 11.
void TweenPosition::Apply(float value) { transform()->SetLocalPosition(from + (to - from) * value); }

}  // namespace engine
