// A nitro sprint through a row of cones: every so many frames one more cone of the shipped
// data is smashed, its copy thrown towards the camera for its 2 s, as the obstacles' smash
// does, while the earlier copies fly on. Reports the frame's cost, the heap allocations per
// steady frame and how many copies the pool ended up holding (the loading prepares
// ThrowClonPool::kCopiesPerKind of each kind), for smashes at several rates.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Resources.h"
#include "engine/data/TagsAndLayersReader.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/track_contents/ObstacleType.h"
#include "game/track_contents/ThrowClonPool.h"

namespace {

const std::filesystem::path kDataRoot = std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
constexpr int kCones = 16;

// Smashes a cone every `framesApart` frames, the cones taking turns, each placed ahead again.
class ConeRow : public engine::Behaviour {
    BV_COMPONENT(ConeRow)
public:
    std::vector<ObstacleType*> cones;
    int framesApart = 30;

    void Update() override {
        if (++frame_ % framesApart != 0) return;
        ObstacleType* cone = cones[next_++ % cones.size()];
        cone->transform()->SetPosition({0.0f, 0.0f, 20.0f});
        cone->ThrowClon(cone, {0.0f, 0.5f, -1.0f}, 50.0f, 0.0f, 2.0f, false);
    }

private:
    int frame_ = 0;
    std::size_t next_ = 0;
};

void BM_SmashingCones(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    engine::Resources::SetRoot(kDataRoot.string());
    engine::TagsAndLayersReader::Load(engine::Resources::LoadJson("settings/tags_layers.json"), "settings/tags_layers.json");
    {
        engine::World world;
        world.scenes().CreateScene("Bench");
        world.AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        const engine::PrefabRef cone("prefabs/track/items/Cone.json");
        auto* row = engine::GameObject::Create("Row")->AddComponent<ConeRow>();
        row->framesApart = static_cast<int>(state.range(0));
        for (int i = 0; i < kCones; ++i) {
            auto* copy = engine::Instantiate(cone.Get())->GetComponent<ObstacleType>();
            copy->itemID = 1;
            row->cones.push_back(copy);
        }
        ThrowClonPool::Instance()->Prepare(*row->cones.front());
        bench::MeasureFrames(state, world, 600);  // 10 s: the pool holds what the rate needs
        state.counters["smashes_per_s"] = 60.0 / static_cast<double>(row->framesApart);
        state.counters["copies"] = static_cast<double>(ThrowClonPool::Instance()->CopyCount());
    }
    engine::Resources::SetRoot({});
}
BENCHMARK(BM_SmashingCones)->Arg(30)->Arg(12)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace

BV_REFLECT(ConeRow, engine::Behaviour)

BENCHMARK_MAIN();
