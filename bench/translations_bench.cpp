// The shipped i18n/Terms.csv: reading and checking the whole file as the translations manager does
// at its first use, and one lookup of a term in the current language, by full id and by category
// and id. Each reports its heap allocations.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/i18n/LanguageSourceReader.h"
#include "game/core/services/TranslationsManager.h"

namespace {

// Passed to SetRoot at the start of each benchmark, before anything reads the terms; each
// benchmark resets the root to an empty path when it ends.
const std::filesystem::path kDataRoot = BRACKENVOLT_DATA_DIR;

// Subtracts the count read before the loop from the current one; kAvgIterations then divides by
// the iterations run, so 5000 allocations over 1000 iterations report as 5.
void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs_per_iteration"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before), benchmark::Counter::kAvgIterations);
}

void BM_LoadTermsCsv(benchmark::State& state) {
    engine::Log::Init(false);
    engine::Resources::SetRoot(kDataRoot);
    std::size_t terms = 0;
    const std::size_t before = bench::allocations();
    for (auto _ : state) {
        // The source is built and destroyed inside the loop, so an iteration pays for the whole
        // read and for freeing it; only the term count outlives it.
        const engine::LanguageSource source = engine::LanguageSourceReader::Load(TranslationsManager::kSourcePath);
        terms = source.terms().size();
        benchmark::DoNotOptimize(terms);
    }
    ReportAllocations(state, before);
    state.counters["terms"] = static_cast<double>(terms);
    // Reads the file again for its size, after the allocations are reported so this read is not
    // charged to them, and before the root is reset.
    state.counters["bytes"] = static_cast<double>(engine::Resources::ReadText(TranslationsManager::kSourcePath).size());
    engine::Resources::SetRoot({});
}
BENCHMARK(BM_LoadTermsCsv)->Unit(benchmark::kMicrosecond);

void BM_LookupFullId(benchmark::State& state) {
    engine::Log::Init(false);
    engine::Resources::SetRoot(kDataRoot);
    // Fetched after the root is set and before the count is read, so whatever this call to
    // Instance does is neither timed nor counted.
    const TranslationsManager* translations = TranslationsManager::Instance();
    const std::size_t before = bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(translations->GetTranslationWithFullId("TEXTOS/SOCIAL_REWARD_THANKS"));
    ReportAllocations(state, before);
    engine::Resources::SetRoot({});
}
BENCHMARK(BM_LookupFullId)->Unit(benchmark::kNanosecond);

void BM_LookupCategoryAndId(benchmark::State& state) {
    engine::Log::Init(false);
    engine::Resources::SetRoot(kDataRoot);
    const TranslationsManager* translations = TranslationsManager::Instance();
    const std::size_t before = bench::allocations();
    // The same term as in BM_LookupFullId with its key in two parts, so the two results compare
    // directly.
    for (auto _ : state) benchmark::DoNotOptimize(translations->GetTranslationWithCategoryAndId("TEXTOS", "SOCIAL_REWARD_THANKS"));
    ReportAllocations(state, before);
    engine::Resources::SetRoot({});
}
BENCHMARK(BM_LookupCategoryAndId)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
