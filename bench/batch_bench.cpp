// Cost of showing one batch of a listing of 10k, 100k and 1M lines: a batch takes lines
// from the front of colPending, so its cost should follow the batch, not the listing.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
}  // namespace ledgerly

BENCHMARK_MAIN();
