// pending-memory: how many bytes a listing's pending lines cost. Builds a listing of LINES
// lines of 57 characters (55 of name, CR LF) through the real engine, as a directory walk
// would, and prints the memory it holds once the first batch is shown, per line and against
// the floor of UTF-16 text plus a 4-byte offset per line. The lines' text lies in memory
// mapped apart from malloc's heap, so the figure that counts is the anonymous resident
// memory; the heap alone is shown as well. With --sorted the listing is sorted too, and the
// peak of the process during the listing is set against the same floor: the moment when the
// sort's own memory and the lines exist together.
//
//   pending-memory [LINES] [--sorted]        (1,000,000 lines by default)
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "listing.h"
#include "silent_listing_window.h"
#include "synthetic_file_system.h"

namespace ledgerly {
namespace {

constexpr std::size_t kNameLength = 55;
constexpr std::size_t kLineLength = kNameLength + 2;

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// A "Vm..." figure of /proc/self/status in bytes.
std::size_t StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == key + ":") {
      std::size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
  }
  return 0;
}

int Run(std::size_t lines, bool sorted) {
  SyntheticFileSystem file_system(lines, kNameLength);
  SilentListingWindow window;
  ListingOptions options;
  options.extensions = true;
  options.sorted = sorted;
  Listing listing(file_system, window);

  const std::size_t heap_before = HeapInUse();
  const std::size_t rss_before = StatusBytes("VmRSS");
  const std::size_t anon_before = StatusBytes("RssAnon");
  listing.RefreshListing("/", options);
  const std::size_t heap_after = HeapInUse();
  const std::size_t rss_after = StatusBytes("VmRSS");
  const std::size_t anon_after = StatusBytes("RssAnon");
  const std::size_t peak = StatusBytes("VmHWM");

  const std::size_t pending = listing.colPending ? listing.colPending->Count() : 0;
  if (pending == 0) {
    std::fprintf(stderr, "pending-memory: nothing pending\n");
    return 1;
  }
  const double floor = kLineLength * sizeof(char16_t) + 4.0;
  const double heap_per_line = static_cast<double>(heap_after - heap_before) / pending;
  const double rss_per_line = static_cast<double>(rss_after - rss_before) / pending;
  const double anon_per_line = static_cast<double>(anon_after - anon_before) / pending;
  std::printf("lines pending          %zu of %zu (%zu characters each)\n", pending,
              listing.last_timings().lines, kLineLength);
  std::printf("memory per line        %.1f bytes (%.2f x the floor of %.1f)\n", anon_per_line,
              anon_per_line / floor, floor);
  std::printf("malloc heap per line   %.1f bytes\n", heap_per_line);
  std::printf("resident per line      %.1f bytes (%.2f x the floor)\n", rss_per_line,
              rss_per_line / floor);
  std::printf("peak resident process  %.1f MiB\n", peak / 1048576.0);
  if (sorted) {
    const double peak_per_line = static_cast<double>(peak - rss_before) / pending;
    std::printf("peak while listing and sorting %.1f bytes a line (%.2f x the floor)\n",
                peak_per_line, peak_per_line / floor);
  }
  return 0;
}

}  // namespace
}  // namespace ledgerly

int main(int argc, char** argv) {
  std::size_t lines = 1'000'000;
  bool sorted = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--sorted") {
      sorted = true;
    } else {
      lines = std::strtoull(argv[i], nullptr, 10);
    }
  }
  return ledgerly::Run(lines, sorted);
}
