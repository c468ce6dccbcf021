/*
 * Parses animator files into controllers, checks them and caches them by path. Names of states,
 * clips and parameters are resolved to indices during parsing, so each must be read before
 * whatever refers to it: parameters and clips before layers, and a layer's states before its
 * transitions. The first problem ends a parse through Fail, with the nested SubField objects
 * telling where it sits. Load serves fields from the cache, and two registrations at program start
 * hook into unused-asset dropping and data validation.
 */
#include "engine/anim/AnimatorController.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/anim/JsonKeys.h"
#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/NamedValue.h"
#include "engine/data/Resources.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

namespace {

using Controller = AnimatorController;

constexpr std::pair<std::string_view, Controller::ParameterType> kTypeNames[] = {
    {"float", Controller::ParameterType::Float}, {"int", Controller::ParameterType::Int},
    {"bool", Controller::ParameterType::Bool}, {"trigger", Controller::ParameterType::Trigger}};
constexpr std::pair<std::string_view, Controller::ConditionMode> kModeNames[] = {
    {"If", Controller::ConditionMode::If},           {"IfNot", Controller::ConditionMode::IfNot},
    {"Greater", Controller::ConditionMode::Greater}, {"Less", Controller::ConditionMode::Less},
    {"Equals", Controller::ConditionMode::Equals},   {"NotEqual", Controller::ConditionMode::NotEqual}};

template <class T>
T Get(const nlohmann::json& j, const char* key, T fallback, LoadContext& ctx) {
    // Only an absent key gives the fallback; a key holding null still goes to the codec.
    if (!j.contains(key)) return fallback;
    LoadContext::SubField part(ctx, std::string(".") + key);
    T out = fallback;
    FieldCodec<T>::Read(j[key], out, ctx);
    return out;
}

bool ModeFits(Controller::ConditionMode mode, Controller::ParameterType type) {
    using M = Controller::ConditionMode;
    using T = Controller::ParameterType;
    // Equality is limited to Int because Animator cuts both sides to whole numbers when it
    // compares; floats get the ordered modes.
    switch (mode) {
        case M::If:
        case M::IfNot: return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less: return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual: return type == T::Int;
    }
    return false;
}

void ReadParameters(const nlohmann::json& j, Controller& c, LoadContext& ctx) {
    LoadContext::SubField part(ctx, ".parameters");
    if (!j.is_object()) ctx.Fail("expected an object of name to parameter");
    // nlohmann::json sorts object members by name by default, so parameter indices follow the
    // names and not the order in the file.
    for (const auto& [name, p] : j.items()) {
        LoadContext::SubField item(ctx, "." + name);
        if (!p.is_object()) ctx.Fail("expected {\"type\": ..., \"default\": ...}");
        RejectUnknownKeys(p, {"type", "default"}, ctx);
        Controller::Parameter param;
        param.name = name;
        {
            // The type comes first, since the check of the default depends on it.
            LoadContext::SubField type(ctx, ".type");
            if (!p.contains("type")) ctx.Fail("every parameter needs a type");
            ReadNamedValue(p["type"], param.type, ctx, kTypeNames, "parameter type");
        }
        if (p.contains("default")) {
            LoadContext::SubField def(ctx, ".default");
            const auto& d = p["default"];
            const bool flag = param.type == Controller::ParameterType::Bool || param.type == Controller::ParameterType::Trigger;
            // A Float accepts 1 as well as 1.5, an Int rejects 1.5 and also 1.0, and a Bool or
            // Trigger takes only true or false.
            if (flag ? !d.is_boolean() : param.type == Controller::ParameterType::Int ? !d.is_number_integer() : !d.is_number())
                ctx.Fail("does not fit the parameter's type: " + JsonExcerpt::Of(d));
            param.defaultValue = flag ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
        }
        c.parameters.push_back(param);
    }
}

int RequireState(const Controller::Layer& layer, const nlohmann::json& j, const char* key, LoadContext& ctx) {
    LoadContext::SubField part(ctx, std::string(".") + key);
    if (!j.contains(key) || !j[key].is_string()) ctx.Fail("expected a state name");
    // Searches the states read so far, so it may only run once the layer's list is complete.
    const int index = layer.FindState(j[key].get<std::string>());
    if (index < 0) ctx.Fail("no state '" + j[key].get<std::string>() + "' in layer '" + layer.name + "'");
    return index;
}

Controller::Condition ReadCondition(const nlohmann::json& j, const Controller& c, LoadContext& ctx) {
    RejectUnknownKeys(j, {"parameter", "mode", "threshold"}, ctx);
    Controller::Condition cond;
    {
        LoadContext::SubField part(ctx, ".parameter");
        if (!j.contains("parameter") || !j["parameter"].is_string()) ctx.Fail("expected a parameter name");
        cond.parameter = c.FindParameter(j["parameter"].get<std::string>());
        if (cond.parameter < 0) ctx.Fail("no parameter '" + j["parameter"].get<std::string>() + "'");
    }
    {
        LoadContext::SubField part(ctx, ".mode");
        if (!j.contains("mode")) ctx.Fail("every condition needs a mode");
        ReadNamedValue(j["mode"], cond.mode, ctx, kModeNames, "condition mode");
        if (!ModeFits(cond.mode, c.parameters[static_cast<std::size_t>(cond.parameter)].type))
            ctx.Fail("mode " + JsonExcerpt::Of(j["mode"]) + " does not apply to parameter '" + j["parameter"].get<std::string>() + "'");
    }
    cond.threshold = Get<float>(j, "threshold", 0.0f, ctx);
    return cond;
}

Controller::Transition ReadTransition(const nlohmann::json& j, const Controller::Layer& layer, const Controller& c,
                                      LoadContext& ctx) {
    RejectUnknownKeys(j, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration"}, ctx);
    Controller::Transition t;
    // "Any" is tested before the state names, so a state called Any cannot be named as a source.
    if (j.contains("from") && j["from"] == "Any") t.from = Controller::Transition::kAnyState;
    else t.from = RequireState(layer, j, "from", ctx);
    t.to = RequireState(layer, j, "to", ctx);
    t.hasExitTime = Get<bool>(j, "hasExitTime", false, ctx);
    // Counted in clip lengths, so the default waits for one full play; duration is in seconds.
    // Without hasExitTime the value is read and checked but has no effect.
    t.exitTime = Get<float>(j, "exitTime", 1.0f, ctx);
    t.duration = Get<float>(j, "duration", 0.0f, ctx);
    if (t.exitTime < 0.0f || t.duration < 0.0f) ctx.Fail("exitTime and duration must not be negative");
    if (j.contains("conditions")) {
        LoadContext::SubField part(ctx, ".conditions");
        if (!j["conditions"].is_array()) ctx.Fail("expected a list of conditions");
        for (std::size_t i = 0; i < j["conditions"].size(); ++i) {
            LoadContext::SubField item(ctx, "[" + std::to_string(i) + "]");
            t.conditions.push_back(ReadCondition(j["conditions"][i], c, ctx));
        }
    }
    // With nothing to wait for, it would be taken as soon as its source state is current and no
    // fade runs.
    if (t.conditions.empty() && !t.hasExitTime) ctx.Fail("a transition without conditions needs an exit time");
    return t;
}

Controller::Layer ReadLayer(const nlohmann::json& j, const Controller& c, LoadContext& ctx) {
    RejectUnknownKeys(j, {"name", "defaultState", "states", "transitions"}, ctx);
    Controller::Layer layer;
    layer.name = Get<std::string>(j, "name", "Base Layer", ctx);
    {
        LoadContext::SubField part(ctx, ".states");
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) ctx.Fail("a layer needs states");
        for (std::size_t i = 0; i < j["states"].size(); ++i) {
            LoadContext::SubField item(ctx, "[" + std::to_string(i) + "]");
            const auto& s = j["states"][i];
            RejectUnknownKeys(s, {"name", "clip", "speed", "speedParameter"}, ctx);
            Controller::State state;
            state.name = Get<std::string>(s, "name", "", ctx);
            // Lookups return the first match, so a second state of the same name could not be
            // reached by name.
            if (state.name.empty() || layer.FindState(state.name) >= 0) ctx.Fail("every state needs a name of its own");
            state.speed = Get<float>(s, "speed", 1.0f, ctx);
            if (s.contains("clip")) {
                LoadContext::SubField clip(ctx, ".clip");
                const std::string clipName = Get<std::string>(s, "clip", "", ctx);
                // The loop does not stop at a match, so among clips of equal name the last one is
                // used.
                for (std::size_t k = 0; k < c.clips.size(); ++k)
                    if (c.clips[k].name == clipName) state.clip = static_cast<int>(k);
                if (state.clip < 0) ctx.Fail("no clip '" + clipName + "'");
            }
            if (s.contains("speedParameter")) {
                LoadContext::SubField param(ctx, ".speedParameter");
                const std::string p = Get<std::string>(s, "speedParameter", "", ctx);
                state.speedParameter = c.FindParameter(p);
                // Animator multiplies the state's speed by the raw value, so a flag or an Int is
                // refused.
                if (state.speedParameter < 0 || c.parameters[static_cast<std::size_t>(state.speedParameter)].type !=
                                                    Controller::ParameterType::Float)
                    ctx.Fail("no float parameter '" + p + "'");
            }
            layer.states.push_back(state);
        }
    }
    layer.defaultState = j.contains("defaultState") ? RequireState(layer, j, "defaultState", ctx) : 0;
    if (j.contains("transitions")) {
        LoadContext::SubField part(ctx, ".transitions");
        if (!j["transitions"].is_array()) ctx.Fail("expected a list of transitions");
        // Animator takes the first transition that holds, so any-state ones go to the front while
        // both groups keep their file order: A to B, Any to C, B to A becomes Any to C, A to B, B
        // to A.
        std::vector<Controller::Transition> fromStates;
        for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
            LoadContext::SubField item(ctx, "[" + std::to_string(i) + "]");
            Controller::Transition t = ReadTransition(j["transitions"][i], layer, c, ctx);
            if (t.from == Controller::Transition::kAnyState) layer.transitions.push_back(std::move(t));
            else fromStates.push_back(std::move(t));
        }
        for (auto& t : fromStates) layer.transitions.push_back(std::move(t));
    }
    return layer;
}

std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// The cache shares ownership of its controllers, so they outlive their last user until their
// entries are erased.
std::size_t DropUnusedControllers() { return Resources::EraseUnshared(Cache()); }
// The comma expression runs the registration during static initialization; true only gives the
// constant a value.
const bool kControllerDropperRegistered = (Resources::RegisterUnusedAssetDropper(DropUnusedControllers), true);

std::vector<std::string> CheckAnimatorFiles(const std::filesystem::path&) {
    std::vector<std::string> errors;
    for (const std::string& path : Resources::ListFiles("animators", ".json")) {
        // The try sits inside the loop, so a broken file adds one message and the next files are
        // still checked. Only DataError is turned into a message; other exceptions pass through.
        try {
            LoadContext ctx;
            ctx.file = path;
            AnimatorController::Parse(Resources::LoadJson(path), ctx);
        } catch (const DataError& e) {
            errors.emplace_back(e.what());
        }
    }
    return errors;
}

const bool kAnimatorCheckRegistered = (DataValidator::RegisterCheck("animators", CheckAnimatorFiles), true);

}  // namespace

int AnimatorController::Layer::FindState(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
    // The result also indexes Animator's values, which are stored in the same order.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an animator object");
    RejectUnknownKeys(j, {"name", "parameters", "clips", "layers"}, ctx);
    auto c = std::make_shared<AnimatorController>();
    c->name = Get<std::string>(j, "name", ctx.file, ctx);
    if (j.contains("parameters")) ReadParameters(j["parameters"], *c, ctx);
    // Clips are complete before the first layer is read. States keep indices into this list and
    // Animator's samplers keep pointers into it, so it must not change later.
    c->clips = Get<std::vector<AnimationClip>>(j, "clips", {}, ctx);
    // Opened only now, so errors in the fields above are not placed under layers.
    LoadContext::SubField part(ctx, ".layers");
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) ctx.Fail("an animator needs a layer");
    for (std::size_t i = 0; i < j["layers"].size(); ++i) {
        LoadContext::SubField item(ctx, "[" + std::to_string(i) + "]");
        c->layers.push_back(ReadLayer(j["layers"][i], *c, ctx));
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path, LoadContext& ctx) {
    // Keyed by the data root too: a different root is different data.
    const std::string key = Resources::root().string() + "|" + path;
    // Objects that use the same file share one read-only controller; the parameter values live in
    // each Animator.
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    // Fails through the caller's context, which belongs to the field that names the file; errors
    // inside the file go to fileCtx instead.
    if (!Resources::Exists(path)) ctx.Fail("no animator file '" + path + "'");
    LoadContext fileCtx;
    fileCtx.file = path;
    auto controller = Parse(Resources::LoadJson(path), fileCtx);
    // Stored only after a successful parse, so a file that failed is read again on the next
    // request.
    Cache().emplace(key, controller);
    return controller;
}

void FieldCodec<std::shared_ptr<const AnimatorController>>::Read(const nlohmann::json& j,
                                                                  std::shared_ptr<const AnimatorController>& out,
                                                                  LoadContext& ctx) {
    if (j.is_null()) out = nullptr;
    else if (j.is_string()) out = AnimatorController::Load(j.get<std::string>(), ctx);
    else ctx.Fail("expected an animator file path, got " + JsonExcerpt::Of(j));
}

}  // namespace engine
