#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/InertScene.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/track/ItemPatternSet.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadLane.h"
#include "game/core/track/TunnelType.h"
#include "game/meta/PurchasesManager.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/PassabilityCheck.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

using testing_support::Blockage;
using testing_support::CarStates;
using testing_support::CarTuning;
using testing_support::FloorHazards;
using testing_support::Hazard;
using testing_support::JumpTuning;
using testing_support::PassabilityCheck;

// The item kinds that take life or a side hit from the player's car; a coin column, a thrown
// object and every pickup let it through.
bool IsInTheWay(Item::TypeItem kind) {
    using K = Item::TypeItem;
    return kind == K::Obstacle || kind == K::Moving_Obstacle || kind == K::Obstacle_Barricade ||
           kind == K::Cross_Moving_Obstacle || kind == K::Vertical_Obstacle || kind == K::TunnelWall;
}

// An item template as the road sees it: its kind, whether it is an obstacle, and its box
// (from its box collider, relative to the cell it stands in; none for a template without one).
struct Template {
    Item::TypeItem kind = Item::TypeItem::Null;
    bool obstacle = false;
    glm::vec3 centre{0.0f};
    glm::vec3 size{0.0f};

    static Template Of(const engine::GameObject* copy) {
        Template t;
        const Item* item = copy ? copy->GetComponent<Item>() : nullptr;
        if (!item) return t;
        t.kind = item->itemType;
        t.obstacle = dynamic_cast<const ObstacleType*>(item) != nullptr;
        if (const auto* box = copy->GetComponent<engine::BoxCollider>()) {
            const glm::vec3 scale = copy->transform()->localScale();
            t.centre = box->center * scale;
            t.size = box->size * scale;
        }
        return t;
    }
};

// What the shipped data says about the road and the cars that drive it.
struct ShippedRoad {
    ItemPatternSet items;
    std::vector<Template> templates;
    std::vector<FloorHazards> hazards;  // one per item pattern
    std::vector<float> speeds;          // every speed the speed steps reach
    std::vector<CarTuning> cars;        // one per distinct vehicle tuning
};


// Obstacle boxes of one pattern, in floor coordinates; a falling obstacle is where it lands.
FloorHazards HazardsOf(const SetItem& pattern, const std::vector<Template>& templates) {
    FloorHazards out;
    for (const RoadLane* lane : RoadLane::OrderedPositions()) {
        const std::vector<glm::vec2>& rows = *pattern.GetPatternItemTypesOn(lane);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const int type = static_cast<int>(rows[row].x);
            if (type < 1 || type > static_cast<int>(templates.size())) continue;
            const Template& item = templates[static_cast<std::size_t>(type - 1)];
            if (!item.obstacle || !IsInTheWay(item.kind)) continue;
            glm::vec3 centre = lane->Position() - glm::vec3(0.0f, 0.0f, static_cast<float>(row)) + item.centre;
            const glm::vec3 size = item.size;
            centre.y = item.kind == Item::TypeItem::Vertical_Obstacle ? size.y / 2.0f : centre.y + rows[row].y;
            out.push_back({centre - size / 2.0f, centre + size / 2.0f, static_cast<int>(row)});
        }
    }
    return out;
}

// A vehicle's box and jump values from its prefab, where the prefab gives them.
CarTuning TuningOf(const nlohmann::json& vehicle) {
    CarTuning car;
    for (const nlohmann::json& component : vehicle.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", std::string());
        if (type == "BoxCollider" && component.contains("size")) {
            const auto& s = component["size"];
            car.box = {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
        }
        if (type == "Controller" && component.contains("gravity") && component.contains("jumpValue"))
            car.jump = JumpTuning{component["gravity"].get<float>(), component["jumpValue"].get<float>()};
    }
    return car;
}

// The patterns of the road and the ways the choice rules string them together.
class RoadRoutes {
public:
    explicit RoadRoutes(const ShippedRoad& road) : road_(road) {
        const ItemPatternSet& items = road.items;
        for (const TutorialPattern& t : items.tutorialPattern) tutorial_.insert(t.itemPattern);
        for (const TunnelType* kind : TunnelType::AllTypes())
            for (int p = 0; p < static_cast<int>(items.patternItem.size()); ++p)
                if (Holds(p, kind)) pieces_[kind].push_back(p);
        for (int p = 0; p < static_cast<int>(items.itemPatternDifficulty.size()); ++p) {
            if (tutorial_.count(p) || IsTunnelPiece(p)) continue;
            const std::vector<int> steps = MultiStepFrom(p);
            if (!steps.empty()) units_.push_back(steps);
        }
        for (const PatternDifficulty& boss : items.bossPatterns)
            if (std::find(units_.begin(), units_.end(), std::vector<int>{boss.pattern}) == units_.end())
                units_.push_back({boss.pattern});
    }

    // Patterns laid one after another once the first is chosen: a random pattern alone, a
    // multi-step pattern's steps, a boss pattern alone.
    const std::vector<std::vector<int>>& Units() const { return units_; }
    // The pieces of one tunnel kind; a kind without pieces falls back to the corridors of its lanes.
    const std::vector<int>& Pieces(TunnelType::BuildingType building, TunnelType::LaneType lanes) const {
        const auto it = pieces_.find(TunnelType::GetTunnel(building, lanes));
        if (it != pieces_.end() && !it->second.empty()) return it->second;
        return pieces_.at(TunnelType::CorridorWith(lanes));
    }

private:
    bool Holds(int p, const TunnelType* kind) const {
        for (const RoadLane* lane : RoadLane::CirculablePositions())
            for (const glm::vec2& cell : *road_.items.patternItem[static_cast<std::size_t>(p)].GetPatternItemTypesOn(lane)) {
                const int type = static_cast<int>(cell.x);
                if (type < 1 || type > static_cast<int>(road_.templates.size())) continue;
                if (kind->EqualsTo(road_.templates[static_cast<std::size_t>(type - 1)].kind)) return true;
            }
        return false;
    }
    bool IsTunnelPiece(int p) const {
        for (const auto& [kind, list] : pieces_)
            if (std::find(list.begin(), list.end(), p) != list.end()) return true;
        return false;
    }
    // The steps a random choice of `p` lays: p alone, or its multi-step pattern when p is its
    // first step (the last occurrence decides, as in the generator); none for a later step.
    std::vector<int> MultiStepFrom(int p) const {
        const std::vector<MultiplePattern>& all = road_.items.multiplePatterns;
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            const auto at = std::find(it->patterns.rbegin(), it->patterns.rend(), p);
            if (at == it->patterns.rend()) continue;
            if (at != std::prev(it->patterns.rend())) return {};
            return it->patterns;
        }
        return {p};
    }

    const ShippedRoad& road_;
    std::set<int> tutorial_;
    std::map<const TunnelType*, std::vector<int>> pieces_;
    std::vector<std::vector<int>> units_;
};

// Where a drive ends: every state the car can be in, the pattern of the floor it leaves
// behind (-1 for none) and the route that led there, for messages.
struct Situation {
    CarStates states;
    int behind = -1;
    std::string route;
    bool afterTunnel = false;
};

// The end of a drive, or the message naming the pattern, the row and the speed where no way
// was left.
struct Outcome {
    std::optional<Situation> end;
    std::string failure;
};

// One car at one speed over the routes of the road.
class RouteDriver {
public:
    RouteDriver(const ShippedRoad& road, const RoadRoutes& routes, const CarTuning& car, float speed,
                int maxCorridors)
        : road_(road), routes_(routes), check_(car, speed), maxCorridors_(maxCorridors) {}

    // The car in whichever lane suits it, as after an open stretch of road.
    Situation Fresh() const { return {check_.EnteringAnyLane(), -1, "from any lane"}; }

    // The patterns of `unit` one after another from `from`.
    Outcome Drive(const Situation& from, const std::vector<int>& unit) const {
        Situation s = from;
        for (int p : unit) {
            s.route += fmt::format(", pattern {}", p);
            Blockage where;
            s.states = check_.Drive(s.states, {&Floor(p)}, s.behind < 0 ? nullptr : &Floor(s.behind), &where);
            if (s.states.empty()) return {std::nullopt, Message(where.behind ? s.behind : p, where.row, s.route)};
            s.behind = p;
        }
        return {std::move(s), {}};
    }

    // The floor after `from`, left empty: the car gets clear of what it leaves behind.
    std::string Clear(const Situation& from) const {
        static const FloorHazards open;
        Blockage where;
        if (!check_.Drive(from.states, {&open}, from.behind < 0 ? nullptr : &Floor(from.behind), &where).empty())
            return {};
        return Message(from.behind, where.row, from.route);
    }

    // A tunnel of `lanes` from `from`: an entrance, up to as many corridors as the game can lay
    // before the exit must come, and an exit, in every combination. Each way the car can have
    // driven counts, so a chain passes when some way through the whole of it remains. The
    // situations after the exits go to `ends` when given.
    std::string DriveTunnel(const Situation& from, TunnelType::LaneType lanes, std::vector<Situation>* ends) const {
        using B = TunnelType::BuildingType;
        for (int entrance : routes_.Pieces(B::Entrance, lanes)) {
            Outcome inside = Drive(from, {entrance});
            if (!inside.end) return inside.failure;
            std::vector<Situation> frontier{*inside.end};
            for (int corridors = 0; !frontier.empty(); ++corridors) {
                std::vector<Situation> deeper;
                for (const Situation& s : frontier) {
                    for (int exit : routes_.Pieces(B::Exit, lanes)) {
                        Outcome out = Drive(s, {exit});
                        if (!out.end) return out.failure;
                        out.end->afterTunnel = true;
                        if (ends) ends->push_back(std::move(*out.end));
                    }
                    if (corridors == maxCorridors_) continue;
                    for (int corridor : routes_.Pieces(B::Corridor, lanes)) {
                        Outcome on = Drive(s, {corridor});
                        if (!on.end) return on.failure;
                        if (std::none_of(deeper.begin(), deeper.end(), [&](const Situation& d) {
                                return d.states == on.end->states && d.behind == on.end->behind;
                            }))
                            deeper.push_back(std::move(*on.end));
                    }
                }
                frontier = std::move(deeper);
            }
        }
        return {};
    }

private:
    const FloorHazards& Floor(int p) const { return road_.hazards[static_cast<std::size_t>(p)]; }

    std::string Message(int pattern, int row, const std::string& route) const {
        return fmt::format("pattern {} \"{}\", row {}: no way left at {:.1f} units/s ({})", pattern,
                           road_.items.titles[static_cast<std::size_t>(pattern)], row, check_.speed(), route);
    }

    const ShippedRoad& road_;
    const RoadRoutes& routes_;
    PassabilityCheck check_;
    int maxCorridors_;
};

// Every situation that leaves the next pattern less room than a fresh start in any lane: the
// car cannot be in every lane, or an obstacle of the floor behind still reaches it. Situations
// that are alike are kept once.
std::vector<Situation> Constraining(std::vector<Situation> ends, const ShippedRoad& road, const CarTuning& car) {
    std::vector<Situation> out;
    for (Situation& s : ends) {
        const FloorHazards& behind = road.hazards[static_cast<std::size_t>(s.behind)];
        const bool reaches = std::any_of(behind.begin(), behind.end(), [&](const Hazard& h) {
            return h.max.z > PassabilityCheck::kFloorLength / 2.0f - car.box.z;
        });
        if (s.states.HoldsEveryLane() && !reaches) continue;
        if (std::none_of(out.begin(), out.end(), [&](const Situation& o) {
                return o.states == s.states && o.behind == s.behind && o.afterTunnel == s.afterTunnel;
            }))
            out.push_back(std::move(s));
    }
    return out;
}

std::string Name(const std::vector<int>& unit) { return "pattern " + std::to_string(unit.front()); }
std::string Name(TunnelType::LaneType lanes) { return "tunnel of lane type " + std::to_string(static_cast<int>(lanes)); }

class ShippedRoadPassabilityTest : public testing_support::ShippedDataFixture {
protected:
    void TearDown() override {
        while (!scenes_.empty()) scenes_.pop_back();  // the newest first, each inside the world
        ShippedDataFixture::TearDown();
    }

    // The road as the shipped scenes, patterns, templates and vehicles make it.
    ShippedRoad Load(const PatternSystem& generator) {
        const std::vector<engine::GameObject*> game = Build("scenes/GamePlay.json");
        const GameController* run = Find<GameController>(game);
        const GameAttribute* race = Find<GameAttribute>(game);
        if (!run || !race) throw std::runtime_error("scenes/GamePlay.json holds no run controller and run values");
        ShippedRoad road{ItemPatternSet::Read(generator.itemPatternFile), {}, {}, {}, {}};
        scenes_.push_back(std::make_unique<engine::InertScene>("item templates"));
        for (const std::string& prefab : road.items.templates.prefabs)
            road.templates.push_back(Template::Of(engine::SceneLoader::BuildPrefab(scenes_.back()->scene(), prefab)));
        for (const SetItem& pattern : road.items.patternItem) road.hazards.push_back(HazardsOf(pattern, road.templates));
        for (float speed = race->starterSpeed;; speed += run->speedAdd) {
            road.speeds.push_back(speed);
            if (speed + run->speedAdd > run->speedMax) break;
        }
        const nlohmann::json catalogue = engine::Resources::LoadJson(Purchases::PurchasesManager::kResourcePath);
        for (const nlohmann::json& vehicle : catalogue.value("vehicles", nlohmann::json::array())) {
            const CarTuning car =
                TuningOf(engine::Resources::LoadJson(vehicle.value("vehicleResourcesPath", std::string())));
            if (std::find(road.cars.begin(), road.cars.end(), car) == road.cars.end()) road.cars.push_back(car);
        }
        return road;
    }

    // The objects of a scene file, built where nothing comes alive.
    std::vector<engine::GameObject*> Build(const std::string& file) {
        scenes_.push_back(std::make_unique<engine::InertScene>(file));
        engine::SceneLoader::BuildScene(scenes_.back()->scene(), file);
        return scenes_.back()->scene().GetRootGameObjects();
    }
    template <class T> static const T* Find(const std::vector<engine::GameObject*>& roots) {
        for (engine::GameObject* root : roots)
            if (const T* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }

    std::vector<std::unique_ptr<engine::InertScene>> scenes_;
};

}  // namespace

// The road the game ships, as a car that changes lanes at its sideways speed (and jumps with
// its vehicle's jump values, once the vehicle data gives them) drives it at every speed the
// speed steps reach: every item pattern a race lays, every pair of consecutive patterns the
// choice rules can produce and every tunnel chain leave a way for a car entering in any lane.
// The tutorial's patterns are left out: near each tutorial obstacle the tutorial slows the car
// to a halt until the player has made the step's move.
TEST_F(ShippedRoadPassabilityTest, EveryPatternPairAndTunnelChainLeavesAWayAtEverySpeed) {
    const PatternSystem* generator = Find<PatternSystem>(Build("scenes/Loading.json"));
    ASSERT_NE(generator, nullptr);
    const ShippedRoad road = Load(*generator);
    ASSERT_FALSE(road.cars.empty());
    const RoadRoutes routes(road);

    // The first speed at which each route has no way left. A pair is reported only when its
    // second part passes alone at that speed.
    std::map<std::string, std::string> failures;
    for (const CarTuning& car : road.cars) {
        for (float speed : road.speeds) {
            const int maxCorridors =
                static_cast<int>(generator->tunnelTimeMax * speed / PassabilityCheck::kFloorLength) + 1;
            const RouteDriver driver(road, routes, car, speed, maxCorridors);
            std::set<std::string> failingAlone;
            const auto note = [&](const std::string& route, const std::string& failure) {
                if (failure.empty()) return;
                failingAlone.insert(route);
                failures.emplace(route, failure);
            };
            std::vector<Situation> ends;
            for (const std::vector<int>& unit : routes.Units()) {
                Outcome out = driver.Drive(driver.Fresh(), unit);
                note(Name(unit), out.end ? driver.Clear(*out.end) : out.failure);
                if (out.end) ends.push_back(std::move(*out.end));
            }
            for (TunnelType::LaneType lanes : TunnelType::LaneTypes())
                note(Name(lanes), driver.DriveTunnel(driver.Fresh(), lanes, &ends));

            const auto notePair = [&](const Situation& before, const std::string& second, const std::string& failure) {
                if (!failure.empty() && !failingAlone.count(second)) failures.emplace(before.route + " then " + second, failure);
            };
            for (const Situation& before : Constraining(std::move(ends), road, car)) {
                for (const std::vector<int>& unit : routes.Units()) {
                    Outcome out = driver.Drive(before, unit);
                    notePair(before, Name(unit), out.end ? driver.Clear(*out.end) : out.failure);
                }
                if (before.afterTunnel) continue;  // tunnels lie far apart
                for (TunnelType::LaneType lanes : TunnelType::LaneTypes())
                    notePair(before, Name(lanes), driver.DriveTunnel(before, lanes, nullptr));
            }
        }
    }
    std::string report;
    for (const auto& [route, failure] : failures) report += "\n  " + failure;
    EXPECT_TRUE(failures.empty()) << failures.size() << " routes leave no way:" << report;
}
