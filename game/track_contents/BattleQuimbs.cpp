/*
 * Counts frame time and, once it exceeds the clip time, fades to a randomly drawn clip and starts
 * counting again.
 */
#include "game/track_contents/BattleQuimbs.h"

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"

namespace {

constexpr float kSecondsPerClip = 2.0f;

}  // namespace

void BattleQuimbs::Start() { anim = GetComponent<engine::Animation>(); }

void BattleQuimbs::Update() {
    if (elapsedTime > kSecondsPerClip) {
        // The upper bound passed is the list's size, so it must be exclusive for the index to stay
        // valid. The same clip can be drawn twice in a row.
        if (anim && !animations.empty())
            anim->CrossFade(animations[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(animations.size())))]);
        elapsedTime = 0.0f;
    } else {
        elapsedTime += engine::Time::deltaTime();
    }
}

// An empty list is reported at load time, with the field's name added to the path so the message
// points to it.
void BattleQuimbs::CheckLoaded(engine::LoadContext& ctx) const {
    if (!animations.empty()) return;
    ctx.field += ".animations";
    ctx.Fail("needs at least one clip name to cross-fade to");
}

BV_REFLECT(BattleQuimbs, engine::Behaviour, BV_FIELD(BattleQuimbs, animations))
