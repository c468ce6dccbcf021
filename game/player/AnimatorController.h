#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Animator;
class LoadContext;
}  // namespace engine

// Drives a car's model animator and its wheel animators through named parameters, so
// the rest of the game only says what happens (run, jump, lane change, hit, dead). Of
// the nine state bools it keeps at most one set: the one in lastStateVar.
class AnimatorController : public engine::Behaviour {
    BV_COMPONENT(AnimatorController)
public:
    static constexpr const char* animatorIdle = "idle";
    static constexpr const char* animatorRun = "run";
    static constexpr const char* animatorDead = "dead";
    static constexpr const char* animatorSwapLeft = "swapLeft";
    static constexpr const char* animatorSwapRight = "swapRight";
    static constexpr const char* animatorHit = "hit";
    static constexpr const char* animatorJump = "jump";
    static constexpr const char* animatorRoll = "roll";
    static constexpr const char* animatorFall = "fall";
    static constexpr const char* animatorSpeed = "speed";
    static constexpr const char* animatorRandomJump = "randomJump";

    engine::Animator* characterAnimator = nullptr;
    engine::Animator* wheelAnimatorFront = nullptr;
    engine::Animator* wheelAnimatorRear = nullptr;
    engine::Animator* wheelAnimatorExtra = nullptr;
    std::string lastStateVar;
    bool hasDeadAnimation = false;

    bool HasDeadAnimation() const { return hasDeadAnimation; }

    void PlayerIdle();
    void CharacterRun();
    void CharacterSwapLeft();
    void CharacterSwapRight();
    void CharacterJump(bool nitro);
    void CharacterFall();
    void CharacterHit();
    void CharacterDead();
    void CharacterRoll();
    void UpdateSpeed();
    void Pause();
    void Resume();
    void ResetLastStateVar();
    void SetLastStateVar(std::string_view name) { lastStateVar = name; }
    void StopAnimation() {}

    // A car's model animator must offer every parameter above with its type.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void Awake() override;
    void Start() override;

private:
    void Init();
    void SetState(const char* state);
    void SetWheelsDead(bool dead, bool withExtra);
    void SetSpeedToRun();
};
