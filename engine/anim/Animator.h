#pragma once

#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {

// Runs an animator asset on this object: each Update every layer advances its state by the
// frame's delta × `speed()` × the state's speed, takes the first transition whose conditions
// hold (any-state ones first; a trigger stays set until a transition takes it), cross-fades
// over the transition's duration, and writes the pose of its clips to the child transforms
// they name. Later layers override earlier ones on the properties they animate. Disabled,
// it holds the pose. Unknown parameters and states are logged once per name and ignored.
class Animator final : public Behaviour {
    BV_COMPONENT(Animator)
public:
    std::shared_ptr<const AnimatorController> controller;  // "controller": "animators/Car.json"

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name);
    float GetFloat(std::string_view name);
    int GetInteger(std::string_view name);

    // Jumps to `state` at `normalizedTime`; layer -1 is the first layer that has it.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // Fades to `state` over `normalizedTransitionDuration` lengths of the current state.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    bool HasState(int layer, std::string_view state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded to, or an empty name when no transition runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    // Every clip of the asset (name, length).
    std::span<const AnimationClip> animationClips() const;

    // Weight of the state being faded to, 0..1 (0 when no transition runs).
    float TransitionWeight(int layer) const;

    void Awake() override;
    void Update() override;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;  // seconds into the clip, unwrapped
    };
    struct LayerRun {
        Playing current;
        Playing next;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        bool fading = false;
    };

    void Build();
    bool Ready() const { return controller && !layers_.empty(); }
    int Parameter(std::string_view name, AnimatorController::ParameterType type);
    void WarnOnce(std::string_view what, std::string_view name);
    int LayerWith(std::string_view state, int layer);
    float StateSpeed(int layer, int state) const;
    float StateLength(int layer, int state) const;
    AnimatorStateInfo Info(int layer, const Playing& p) const;
    void Advance(int layer, float deltaTime);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void TakeTransitions(int layer);
    void StartFade(int layer, int state, float duration, float time);
    void ApplyPose();
    AnimationState& StateOf(int layer, int state);

    std::shared_ptr<const AnimatorController> built_;
    std::vector<float> values_;  // per parameter; bools and triggers 0 or 1
    std::vector<LayerRun> layers_;
    // Per layer and state, the clip playback that samples it (null for a state without a clip).
    std::vector<std::vector<std::unique_ptr<AnimationState>>> samplers_;
    PoseMixer mixer_;
    float speed_ = 1.0f;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
