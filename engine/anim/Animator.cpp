/*
 * Drives each layer of a controller as a state machine and writes the resulting pose. Build sizes
 * the parameter values, layer runs and samplers to match the controller, so the controller's
 * indices address them directly. Update, Parameter and LayerWith rebuild when built_ differs from
 * controller. Update advances a layer's times, lets it take at most one transition, and samples
 * the layers in order after all of them have moved. Setters only store parameter values, which the
 * transitions read on the next Update.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

BV_REFLECT(Animator, Behaviour, BV_FIELD(Animator, controller))

namespace {
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;
}  // namespace

void Animator::Awake() { Build(); }

void Animator::Build() {
    // Samplers point at clips inside the controller; this shared reference keeps those clips alive
    // even after the public field is changed.
    built_ = controller;
    layers_.clear();
    samplers_.clear();
    values_.clear();
    if (!controller) return;
    // Values start from the defaults, so a rebuild discards what the setters stored before.
    for (const auto& p : controller->parameters) values_.push_back(p.defaultValue);
    for (const auto& layer : controller->layers) {
        LayerRun run;
        run.current.state = layer.defaultState;
        layers_.push_back(run);
        auto& states = samplers_.emplace_back();
        // A state without a clip still takes a null slot, so sampler indices stay equal to state
        // indices.
        for (const auto& state : layer.states)
            states.push_back(state.clip >= 0 ? std::make_unique<AnimationState>(
                                                   controller->clips[static_cast<std::size_t>(state.clip)])
                                             : nullptr);
    }
}

void Animator::WarnOnce(std::string_view what, std::string_view name) {
    if (warned_.contains(name)) return;
    warned_.emplace(name);
    Log::Warn("Animator on '{}': no {} '{}'", gameObject()->name, what, name);
}

int Animator::Parameter(std::string_view name, Type type) {
    // Building before the lookup matters: a value stored first would be wiped by the rebuild in
    // the next Update.
    if (built_ != controller) Build();
    const int index = controller ? controller->FindParameter(name) : -1;
    const bool flag = type == Type::Bool || type == Type::Trigger;
    if (index >= 0) {
        const Type actual = controller->parameters[static_cast<std::size_t>(index)].type;
        const bool actualFlag = actual == Type::Bool || actual == Type::Trigger;
        // Bools and triggers share the 0 or 1 storage and stand in for each other; Float and Int
        // must match exactly, so SetFloat on an Int parameter warns and does nothing.
        if (actual == type || (flag && actualFlag)) return index;
    }
    WarnOnce("parameter", name);
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, Type::Bool); i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, Type::Float); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    // A float holds whole numbers exactly up to 16777216 in magnitude; larger ones may be rounded.
    if (int i = Parameter(name, Type::Int); i >= 0) values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, Type::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, Type::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 0.0f;
}
bool Animator::GetBool(std::string_view name) {
    const int i = Parameter(name, Type::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}
float Animator::GetFloat(std::string_view name) {
    const int i = Parameter(name, Type::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}
int Animator::GetInteger(std::string_view name) {
    const int i = Parameter(name, Type::Int);
    return i >= 0 ? static_cast<int>(values_[static_cast<std::size_t>(i)]) : 0;
}

int Animator::LayerWith(std::string_view state, int layer) {
    if (built_ != controller) Build();
    if (controller) {
        if (layer >= 0 && layer < layerCount() && controller->layers[static_cast<std::size_t>(layer)].FindState(state) >= 0)
            return layer;
        if (layer < 0)
            for (int i = 0; i < layerCount(); ++i)
                if (controller->layers[static_cast<std::size_t>(i)].FindState(state) >= 0) return i;
    }
    WarnOnce("state", state);
    return -1;
}

float Animator::StateLength(int layer, int state) const {
    const int clip = controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clip;
    return clip >= 0 ? controller->clips[static_cast<std::size_t>(clip)].length : 0.0f;
}

float Animator::StateSpeed(int layer, int state) const {
    const auto& s = controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    // A speed of 2 with a parameter at 0.5 plays at 1; a parameter at 0 holds the state still.
    return s.speed * (s.speedParameter >= 0 ? values_[static_cast<std::size_t>(s.speedParameter)] : 1.0f);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int l = LayerWith(state, layer);
    if (l < 0) return;
    LayerRun& run = layers_[static_cast<std::size_t>(l)];
    run.current.state = controller->layers[static_cast<std::size_t>(l)].FindState(state);
    run.current.time = normalizedTime * StateLength(l, run.current.state);
    run.fading = false;
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    const int l = LayerWith(state, layer);
    if (l < 0) return;
    const LayerRun& run = layers_[static_cast<std::size_t>(l)];
    const int target = controller->layers[static_cast<std::size_t>(l)].FindState(state);
    // The duration counts lengths of the state being left: 0.25 of a 2-second clip is a 0.5-second
    // fade. A current state without a clip has length 0, so the switch is immediate.
    StartFade(l, target, normalizedTransitionDuration * StateLength(l, run.current.state),
              normalizedTimeOffset * StateLength(l, target));
}

void Animator::StartFade(int layer, int state, float duration, float time) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // Switching at once keeps fadeDuration above zero while fading is true, and TransitionWeight
    // divides by it.
    if (duration <= 0.0f) {
        run.current = {state, time};
        run.fading = false;
        return;
    }
    run.next = {state, time};
    run.fadeElapsed = 0.0f;
    run.fadeDuration = duration;
    run.fading = true;
}

bool Animator::HasState(int layer, std::string_view state) const {
    return controller && layer >= 0 && layer < static_cast<int>(controller->layers.size()) &&
           controller->layers[static_cast<std::size_t>(layer)].FindState(state) >= 0;
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    const auto& s = controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    const float length = StateLength(layer, p.state);
    // Not wrapped: 5 seconds into a 2-second looping clip reads 2.5.
    return {s.name, length > 0.0f ? p.time / length : 0.0f, length, StateSpeed(layer, p.state)};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!Ready() || layer < 0 || layer >= layerCount()) return {};
    return Info(layer, layers_[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    return Info(layer, layers_[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return Ready() && layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].fading;
}

float Animator::TransitionWeight(int layer) const {
    if (!IsInTransition(layer)) return 0.0f;
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // A negative speed can take fadeElapsed below zero, so the lower bound is needed as well.
    return std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
}

std::span<const AnimationClip> Animator::animationClips() const {
    if (!controller) return {};
    return controller->clips;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    // An empty list holds, which leaves the decision to the exit time.
    for (const auto& c : t.conditions) {
        const float v = values_[static_cast<std::size_t>(c.parameter)];
        bool holds = false;
        switch (c.mode) {
            case Mode::If: holds = v != 0.0f; break;
            case Mode::IfNot: holds = v == 0.0f; break;
            case Mode::Greater: holds = v > c.threshold; break;
            case Mode::Less: holds = v < c.threshold; break;
            // Both sides are cut to whole numbers, so a threshold of 2.7 matches a value of 2.
            case Mode::Equals: holds = static_cast<int>(v) == static_cast<int>(c.threshold); break;
            case Mode::NotEqual: holds = static_cast<int>(v) != static_cast<int>(c.threshold); break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::TakeTransitions(int layer) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // A running fade has to end first; triggers set meanwhile stay set and are seen afterwards.
    if (run.fading) return;
    const auto& l = controller->layers[static_cast<std::size_t>(layer)];
    for (const auto& t : l.transitions) {
        const bool fromHere = t.from == run.current.state;
        // An any-state transition into the state already playing would restart it every frame.
        if (!fromHere && (t.from != AnimatorController::Transition::kAnyState || t.to == run.current.state)) continue;
        // Compares unwrapped time, so a looping state that plays forward past its exit time stays
        // eligible on later loops as well.
        if (t.hasExitTime && Info(layer, run.current).normalizedTime < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Triggers are cleared only once every condition holds, so a failed check does not use
        // them up. Layers run in order, so an earlier layer can take a trigger before a later one
        // sees it.
        for (const auto& c : t.conditions)
            if (controller->parameters[static_cast<std::size_t>(c.parameter)].type == Type::Trigger)
                values_[static_cast<std::size_t>(c.parameter)] = 0.0f;
        StartFade(layer, t.to, t.duration, 0.0f);
        return;
    }
}

void Animator::Advance(int layer, float deltaTime) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    run.current.time += deltaTime * StateSpeed(layer, run.current.state);
    if (!run.fading) return;
    run.next.time += deltaTime * StateSpeed(layer, run.next.state);
    run.fadeElapsed += deltaTime;
    if (run.fadeElapsed >= run.fadeDuration) {
        // The new state keeps the time it gathered during the fade, so the pose does not jump.
        run.current = run.next;
        run.fading = false;
    }
}

AnimationState& Animator::StateOf(int layer, int state) {
    return *samplers_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
}

void Animator::ApplyPose() {
    for (int l = 0; l < layerCount(); ++l) {
        const LayerRun& run = layers_[static_cast<std::size_t>(l)];
        const float w = run.fading ? TransitionWeight(l) : 0.0f;
        // Each layer gets its own Begin and Apply, so states mix within a layer and a later layer
        // writes over it.
        mixer_.Begin();
        // The weights add up to 1: a fade that is 0.3 done gives 0.7 and 0.3. Without a fade the
        // second weight is 0, so whatever next still holds is skipped.
        for (const auto& [playing, weight] : {std::pair{run.current, 1.0f - w}, std::pair{run.next, w}}) {
            if (weight <= 0.0f || playing.state < 0 || !samplers_[static_cast<std::size_t>(l)][static_cast<std::size_t>(playing.state)])
                continue;
            AnimationState& sampler = StateOf(l, playing.state);
            // The layer owns the clock; the sampler's own Advance is not used, and Sample does the
            // wrapping.
            sampler.SetTime(playing.time);
            sampler.SetWeight(weight);
            sampler.Sample(*transform(), mixer_);
        }
        mixer_.Apply();
    }
}

void Animator::Update() {
    if (built_ != controller) Build();
    if (!Ready()) return;
    const float dt = Time::deltaTime() * speed_;
    for (int l = 0; l < layerCount(); ++l) {
        // Advancing first lets exit times see this frame's time, and lets a fade that ends now
        // make room for a new transition in the same frame.
        Advance(l, dt);
        TakeTransitions(l);
    }
    ApplyPose();
}

}  // namespace engine
