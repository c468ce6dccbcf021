#pragma once

// Flare shaders bend with the curved road through two global values taken from the world
// look, "_Dist_Flare" and "_QOffset_Flare". Each flare owner refreshes them at most every
// 0.1 s of game time, keeping the time of its own last refresh in `shaderTime`.
namespace FlareCurve {

void Refresh(float& shaderTime);

}  // namespace FlareCurve
