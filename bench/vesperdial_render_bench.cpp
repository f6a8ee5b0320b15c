// Time of one clock frame: RenderFrame (noise and texts into the index buffer), ComposeFace
// (colours and mask) and both together, with full time and date texts. The allocs_per_frame
// counter counts operator new calls made while frames are drawn; it should be 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "face_renderer.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// GCC sees free() meet a pointer from operator new once these are inlined; they are a matched
// pair here, since the operator new above takes its memory from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#pragma GCC diagnostic pop

namespace {

using namespace vesperdial;

void FillTexts(ClockFace& face) {
  face.texts.HourText = {'2', '3', 0};
  face.texts.MinuteText = {'5', '8', 0};
  face.texts.SecondText = {'4', '8', 0};
  std::memcpy(face.texts.DateText.data(), "28 / Dec / 2026", 16);
}

template <typename Draw>
void RunFrames(benchmark::State& state, Draw draw) {
  static ClockFace face;  // 60 KB: kept off the benchmark's stack
  MakeClockFace(face);
  FillTexts(face);
  const MaskPlane& mask = MaskPictureColours();
  const long before = allocations.load();
  for (auto _ : state) {
    draw(face, mask);
    benchmark::DoNotOptimize(face.image.data());
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_RenderFrame(benchmark::State& state) {
  RunFrames(state, [](ClockFace& face, const MaskPlane&) { RenderFrame(face); });
}
BENCHMARK(BM_RenderFrame);

void BM_ComposeFace(benchmark::State& state) {
  RunFrames(state, [](ClockFace& face, const MaskPlane& mask) {
    ComposeFace(face.IndexBits, face.bitmap_info.colours, mask, face.image);
  });
}
BENCHMARK(BM_ComposeFace);

void BM_RenderFrameAndComposeFace(benchmark::State& state) {
  RunFrames(state, [](ClockFace& face, const MaskPlane& mask) {
    RenderFrame(face);
    ComposeFace(face.IndexBits, face.bitmap_info.colours, mask, face.image);
  });
}
BENCHMARK(BM_RenderFrameAndComposeFace);

}  // namespace

BENCHMARK_MAIN();
