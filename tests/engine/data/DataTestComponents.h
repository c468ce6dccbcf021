#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Reflect.h"

namespace data_test {

enum class Mood { Calm = 0, Angry = 3 };

struct Waypoint {
    BV_STRUCT(Waypoint)
    glm::vec3 point{0.0f};
    float wait = 0.0f;
    engine::GameObject* marker = nullptr;
};

// A field of every kind the data layer reads, plus what Awake saw of them.
class KindsProbe : public engine::Behaviour {
    BV_COMPONENT(KindsProbe)
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string label;
    Mood mood = Mood::Calm;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int> numbers;
    std::vector<std::string> words;
    Waypoint waypoint;
    std::vector<Waypoint> route;
    std::map<std::string, float> weights;
    std::unordered_map<std::string, int> limits;
    engine::GameObject* target = nullptr;
    engine::Transform* anchor = nullptr;
    KindsProbe* partner = nullptr;
    engine::Handle<engine::GameObject> watched;
    engine::Handle<KindsProbe> buddy;
    std::vector<engine::Transform*> stops;
    engine::PrefabRef spawn;

    int unreflected = 0;  // not in the field table

    float speedAtAwake = -1.0f;
    engine::GameObject* targetAtAwake = nullptr;
    int awakeCount = 0;
    inline static int awakeTotal = 0;
    inline static int alive = 0;  // instances not yet freed

    KindsProbe() { ++alive; }
    ~KindsProbe() override { --alive; }

    void Awake() override {
        speedAtAwake = speed;
        targetAtAwake = target;
        ++awakeCount;
        ++awakeTotal;
    }
};

// Fields of its own on top of its base's.
class TunedProbe : public KindsProbe {
    BV_COMPONENT(TunedProbe)
public:
    int extra = 0;
};

// Judges its whole entry once the file is complete: the two lists pair up entry by entry, and
// the anchor must be given. `checkedWithAnchor` records what the check saw of the reference.
class PairedProbe : public engine::Behaviour {
    BV_COMPONENT(PairedProbe)
public:
    std::vector<float> lows{1.0f, 2.0f};
    std::vector<float> highs{3.0f, 4.0f};
    engine::Transform* anchor = nullptr;
    inline static bool checkedWithAnchor = false;

    void CheckLoaded(engine::LoadContext& ctx) const;
};

// Known to no field table at all.
class UnreflectedProbe : public engine::Component {};

// Reflected only through its base: copying it by its base's table would change its type.
class InheritedOnlyProbe : public KindsProbe {};

// A field kind that refuses to be copied, as a handle to something unique would.
struct Seal {};

// Loads from data, but Instantiate cannot copy it.
class CopyRefusingProbe : public engine::Behaviour {
    BV_COMPONENT(CopyRefusingProbe)
public:
    Seal seal;
};

}  // namespace data_test

template <>
struct engine::FieldCodec<data_test::Seal> {
    static void Read(const nlohmann::json&, data_test::Seal&, LoadContext&) {}
    static void Copy(const data_test::Seal&, data_test::Seal&, CopyContext&) {
        throw std::logic_error("a Seal cannot be copied");
    }
};
