// The road with the shipped patterns in a world with physics: the loading of all pools, the
// laying of one floor, and a frame of the three-frame recycle while the car (a kinematic trigger
// box, as in a race) keeps reaching the spawn checker. Each reports its heap allocations, as
// calls of operator new and as main-thread calls of the C allocator (Bullet's included).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/data/TagsAndLayersReader.h"
#include "engine/core/World.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/track/ColliderSpawnCheck.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/services/GameData.h"
#include "game/track_contents/FloorMaterialSelector.h"

namespace {

// Calls of operator new (replaced below), beside the C-level count they are a part of.
std::atomic<std::size_t> g_news{0};

// Heap allocations since it was made, both ways of counting, per unit of work.
class AllocationMark {
public:
    void Report(benchmark::State& state, const char* per, std::size_t units) const {
        const double n = static_cast<double>(units ? units : 1);
        state.counters[std::string("news_per_") + per] = static_cast<double>(g_news.load() - news_) / n;
        state.counters[std::string("mallocs_per_") + per] = static_cast<double>(bench::allocations() - mallocs_) / n;
    }

private:
    std::size_t news_ = g_news.load();
    std::size_t mallocs_ = bench::allocations();
};

// The shipped data, beside this file's directory.
const std::filesystem::path kDataRoot = std::filesystem::path(__FILE__).parent_path().parent_path() / "data";

// A world with the run controller, the run values (a race on) and the generator of the
// game scene, its pools not yet built.
class Road {
public:
    Road() {
        spdlog::set_level(spdlog::level::warn);
        world_.scenes().CreateScene("Bench");
        world_.AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        engine::Resources::SetRoot(kDataRoot);
        engine::TagsAndLayersReader::Load(engine::Resources::LoadJson("settings/tags_layers.json"), "settings/tags_layers.json");
        engine::SceneLoader::Install(world_.scenes());
        GameData::SaveFirstPlay(false);
        GameData::SaveTutorial(false);
        engine::GameObject::Create("GameController")->AddComponent<GameController>();
        GameAttribute* race = engine::GameObject::Create("GameSingleton")->AddComponent<GameAttribute>();
        race->isPlaying = true;
        race->life = 1.0f;
        world_.BeginBatch();
        road_ = engine::GameObject::Create("PatternSystemManager")->AddComponent<PatternSystem>();
        road_->itemPatternFile = "patterns/Road.items.txt";
        road_->buildingPatternFile = "patterns/Road.buildings.txt";
        road_->floor_Pref = engine::PrefabRef("prefabs/track/Floor.json");
        road_->spawnObj_Pref = engine::PrefabRef("prefabs/track/SpawnCheck.json");
        road_->floorMaterialSelector = FloorMaterialSelector::Load("settings/FloorMaterialSelector.json");
        world_.EndBatch();
        car_ = engine::GameObject::Create("Car");
        car_->tag = "Player";
        auto* box = car_->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.0f, 1.0f, 2.0f};
        auto* body = car_->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
    }
    void Load() {
        while (!road_->GetLoadingComplete()) world_.Frame();
        road_->Reseted();
        ColliderSpawnCheck::Instance()->SetPlayer(car_);
    }
    engine::World& world() { return world_; }
    PatternSystem& road() { return *road_; }
    engine::GameObject& car() { return *car_; }

private:
    engine::World world_;
    PatternSystem* road_ = nullptr;
    engine::GameObject* car_ = nullptr;
};

void BM_LoadAllPools(benchmark::State& state) {
    std::size_t copies = 0;
    for (auto _ : state) {
        // From reading the pattern files (when the generator wakes) to loading complete.
        auto road = std::make_unique<Road>();
        road->Load();
        state.PauseTiming();
        copies = road->road().item_Obj.size() + road->road().building_Obj.size();
        road.reset();
        state.ResumeTiming();
    }
    state.counters["pooled_copies"] = static_cast<double>(copies);
}
BENCHMARK(BM_LoadAllPools)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LayOneFloor(benchmark::State& state) {
    Road road;
    road.Load();
    PatternSystem& system = road.road();
    QueueFloor* floor = system.queneFloor.front();
    std::size_t lays = 0;
    const AllocationMark mark;
    for (auto _ : state) {
        system.disableBuildingsAt(floor);
        system.disableItemsAt(floor, true);
        system.addBuildingToPattern(floor, false);
        system.randomItem = system.getItemPattern(false);
        system.selectFloorMaterial(floor, system.randomItem);
        system.checkTypeItemFormAdd(floor, false);
        ++lays;
    }
    mark.Report(state, "floor", lays);
}
BENCHMARK(BM_LayOneFloor)->Unit(benchmark::kMicrosecond);

void BM_RecycleFrame(benchmark::State& state) {
    Road road;
    road.Load();
    engine::Transform* checker = road.road().spawnObj_Obj->transform();
    auto chase = [&] { road.car().transform()->SetPosition(checker->position()); };
    for (int warmUp = 0; warmUp < 200; ++warmUp) {
        chase();
        road.world().Frame();
    }
    std::size_t frames = 0;
    const AllocationMark mark;
    for (auto _ : state) {
        chase();
        road.world().Frame();
        ++frames;
    }
    mark.Report(state, "frame", frames);
    state.counters["floors_laid"] = (checker->position().z - 64.0f) / 32.0f;
}
BENCHMARK(BM_RecycleFrame)->Unit(benchmark::kMicrosecond);

// Ten minutes of driving at 12 units a second: the pools and the world's components stay
// as they were after loading.
void BM_TenMinutesOfDriving(benchmark::State& state) {
    for (auto _ : state) {
        Road road;
        road.Load();
        const std::size_t components = road.world().componentCount();
        const std::size_t items = road.road().item_Obj.size();
        auto drive = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                road.car().transform()->Translate({0.0f, 0.0f, 12.0f / 60.0f});
                road.world().Frame();
            }
        };
        drive(600);  // the first floors come round and every pool has been used once
        const AllocationMark mark;
        drive(35400);
        mark.Report(state, "frame", 35400);
        state.counters["floors_laid"] = (road.road().posFloorLast.z - 160.0f) / 32.0f;
        state.counters["component_change"] =
            static_cast<double>(road.world().componentCount()) - static_cast<double>(components);
        state.counters["pooled_item_change"] =
            static_cast<double>(road.road().item_Obj.size()) - static_cast<double>(items);
    }
}
BENCHMARK(BM_TenMinutesOfDriving)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The replacement pair below is matched; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
