#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/data/FieldCodec.h"

namespace engine {

// An animator asset (data/animators/*.json): parameters, clips and layers of states joined by
// transitions. Read once per file and shared by every Animator that names it.
//
// {"parameters": {"speed": {"type": "float", "default": 1}, "jump": {"type": "trigger"}},
//  "clips": [clip, ...],                       (as the Animation component's clips)
//  "layers": [{"name": "Base", "defaultState": "idle",
//              "states": [{"name": "idle", "clip": "Idle", "speed": 1, "speedParameter": "speed"}],
//              "transitions": [{"from": "idle", "to": "jump", "conditions": [{"parameter": "jump", "mode": "If"}],
//                               "hasExitTime": false, "exitTime": 0.9, "duration": 0.2}]}]}
//
// "from": "Any" is a transition from any state. Condition modes: If and IfNot (bool, trigger),
// Greater and Less (float, int), Equals and NotEqual (int), with a "threshold".
class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultValue = 0.0f;  // bools and triggers: 0 or 1
    };
    struct Condition {
        int parameter = 0;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        static constexpr int kAnyState = -1;
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;  // normalized time of the source state
        float duration = 0.0f;  // seconds of cross-fade
    };
    struct State {
        std::string name;
        int clip = -1;  // none: the state holds the pose
        float speed = 1.0f;
        int speedParameter = -1;
    };
    struct Layer {
        std::string name;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;  // any-state ones first, then in file order

        int FindState(std::string_view name) const;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<Layer> layers;

    int FindParameter(std::string_view parameter) const;

    // Errors name the file, the layer or state, and the field.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& j, LoadContext& ctx);
    // Through Resources, once per file.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path, LoadContext& ctx);
};

// A path to an animator file ("animators/Car.json"), or null.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<const AnimatorController>& out, LoadContext& ctx);
    static void Copy(const std::shared_ptr<const AnimatorController>& src, std::shared_ptr<const AnimatorController>& dst,
                     CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
