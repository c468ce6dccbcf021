// Building a scene file of N sibling objects (a plain object and a prefab instance with children
// each), up to the loader's object cap: the cost per object should not grow with N. Reports time,
// heap allocations per object and the complexity Google Benchmark fits.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/InertScene.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

// A data root holding scenes/Siblings<N>.json and the prefab they use.
class SiblingData {
public:
    SiblingData() : root_(fs::temp_directory_path() / ("bv-scene-load-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "prefabs");
        std::ofstream(root_ / "prefabs/Post.json")
            << R"({"name": "Post", "transform": {"position": [0, 1, 0]}, "children": [{"name": "Top"}]})";
        engine::Resources::SetRoot(root_);
    }
    ~SiblingData() {
        engine::Resources::SetRoot({});
        fs::remove_all(root_);
    }

    std::string Scene(int siblings) const {
        const std::string file = "scenes/Siblings" + std::to_string(siblings) + ".json";
        if (fs::exists(root_ / file)) return file;
        std::ofstream out(root_ / file);
        out << "{\"objects\": [{\"name\": \"Row\", \"children\": [";
        for (int i = 0; i < siblings; ++i) {
            if (i > 0) out << ",\n";
            if (i % 2 == 0) out << "{\"name\": \"Cone " << i << "\", \"transform\": {\"position\": [" << i << ", 0, 0]}}";
            else out << "{\"prefab\": \"prefabs/Post.json\", \"name\": \"Post " << i << "\"}";
        }
        out << "]}]}";
        return file;
    }

private:
    fs::path root_;
};

void BM_BuildSiblings(benchmark::State& state) {
    engine::Log::Init(false);
    engine::World world;
    const SiblingData data;
    const int siblings = static_cast<int>(state.range(0));
    const std::string file = data.Scene(siblings);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::allocations();
        engine::InertScene scratch("bench");
        engine::SceneLoader::BuildScene(scratch.scene(), file);
        allocations += bench::allocations() - before;
    }
    state.SetComplexityN(siblings);
    state.counters["objects"] = siblings;
    state.counters["allocs/object"] = bench::counting()
        ? benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()) / siblings)
        : benchmark::Counter(-1);
}

// Each sibling is one or two objects; the largest case stays under the loader's cap.
BENCHMARK(BM_BuildSiblings)->RangeMultiplier(4)->Range(250, 4000)->Arg(6000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
