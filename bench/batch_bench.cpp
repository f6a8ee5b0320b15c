// Cost of showing one batch of a listing of 10k, 100k and 1M lines: a batch takes lines
// from the front of colPending, so its cost should follow the batch, not the listing. Also the
// one pass that finds where every batch of a listing ends, which runs once per listing.
#include <benchmark/benchmark.h>

#include <string>

#include "batch_plan.h"
#include "entry_list.h"
#include "listing.h"
#include "silent_listing_window.h"
#include "synthetic_file_system.h"

namespace ledgerly {
namespace {

void BM_ShowNextBatch(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  SyntheticFileSystem file_system(lines, 55);
  SilentListingWindow window;
  ListingOptions options;
  options.extensions = true;
  Listing listing(file_system, window);
  listing.RefreshListing("/", options);

  for (auto _ : state) {
    if (listing.colPending == nullptr) {
      state.PauseTiming();
      listing.RefreshListing("/", options);
      state.ResumeTiming();
    }
    listing.ShowNextBatch();
  }
  state.counters["chars_per_batch"] = window.CharactersPerBatch();
}
BENCHMARK(BM_ShowNextBatch)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

void BM_BatchEnds(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  EntryList lines;
  const std::u16string line = std::u16string(55, u'n') + u"\r\n";
  for (std::size_t i = 0; i < count; ++i) lines.Append(line);
  for (auto _ : state) benchmark::DoNotOptimize(BatchEnds(lines));
}
BENCHMARK(BM_BatchEnds)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ledgerly

BENCHMARK_MAIN();
