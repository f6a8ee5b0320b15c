// In-process figures of the listing sort: SortCollection against the plain Shell sort that
// it must match, on listing-like lines, and the cost of one IsStringLess. Before timing, it
// checks on a million lines that both sorts give the same order, equal lines included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "entry_list.h"
#include "entry_lists.h"
#include "listing_sort.h"
#include "natural_order.h"
#include "shell_sort.h"

namespace ledgerly {
namespace {

using testing::ListOf;

// Builds reproducible, listing-like lines from a fixed-seed generator, then sorts them two ways:
// SortCollection over an EntryList, and ShellSortArray on a plain vector with IsStringLess as its
// comparison. The two results are compared element by element before any timing. Each timed
// iteration copies its input while timing is paused, so only the sort itself is measured. main
// runs the order check on 1,000,000 and 1,048,576 lines and returns 1 without benchmarking when
// either check differs.
std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

std::string Grouped(long value) {
  std::string digits = std::to_string(value);
  // Commas go in every three digits from the right: "1234567" has size 7, so commas are inserted
  // at 4 and then at 1, giving "1,234,567".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

// Shuffled lines like 'home/dir12/sub3/2019-04 Garden/Photo0042.JPG - 1,234,567', all
// different in natural order; with `variants`, a tenth of them are replaced by names that
// differ from another line only in letter case or leading zeros.
std::vector<std::u16string> ListingLines(std::size_t count, bool variants) {
  static const char* const albums[] = {"Holiday", "Family", "Work", "Garden",
                                       "Concert", "Trip",   "Misc", "Scans"};
  static const char* const names[] = {"Photo",  "IMG_",  "Report",  "notes",
                                      "Track ", "scan-", "Invoice", "Draft"};
  static const char* const extensions[] = {"JPG", "png", "txt", "pdf", "mp3", "docx"};
  std::mt19937_64 random(12345);
  const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
  // A key tuple that was already drawn is drawn again, so each base line comes from its own tuple.
  std::set<std::tuple<int, int, int, int, int, int>> seen;
  std::vector<std::string> paths, files, sizes;
  // With variants, 100000 lines give 90000 base lines, and the other 10000 are altered copies of
  // them.
  const std::size_t distinct = variants ? count * 9 / 10 : count;
  while (paths.size() < distinct) {
    const auto key =
        std::make_tuple(pick(40), pick(12), 2010 + pick(15), pick(8), pick(8), pick(10000));
    if (!seen.insert(key).second) continue;
    const auto [dir, sub, year, album, name, number] = key;
    char path[96], file[64];
    std::snprintf(path, sizeof path, "home/dir%d/sub%d/%d-%02d %s/", dir, sub, year, album + 1,
                  albums[album]);
    // The extension is chosen by number % 6, so it follows the number rather than a separate draw.
    std::snprintf(file, sizeof file, "%s%04d.%s", names[name], number, extensions[number % 6]);
    paths.push_back(path);
    files.push_back(file);
    sizes.push_back(" - " + Grouped(1 + pick(50000000)));
  }
  std::vector<std::u16string> lines;
  for (std::size_t k = 0; k < paths.size(); ++k)
    lines.push_back(Widen(paths[k] + files[k] + sizes[k]));
  // Each variant keeps a base line's path and size and changes only its file name.
  while (lines.size() < count) {
    const std::size_t k = random() % paths.size();
    std::string file = files[k];
    switch (pick(3)) {
      case 0:
        for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
      case 1:
        for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        break;
      // Drops the leading zeros of the first digit run but keeps its last digit: "Photo0042"
      // becomes "Photo42" and "Photo0000" becomes "Photo0". The %04d in the name means a digit is
      // always found.
      default: {
        const std::size_t digit = file.find_first_of("0123456789");
        while (file[digit] == '0' && file[digit + 1] >= '0' && file[digit + 1] <= '9') {
          file.erase(digit, 1);
        }
      }
    }
    lines.push_back(Widen(paths[k] + file + sizes[k]));
  }
  // The same seeded generator shuffles the lines, so every run sees the same order.
  std::shuffle(lines.begin(), lines.end(), random);
  return lines;
}

void PlainShellSort(std::vector<std::u16string>& lines) {
  ShellSortArray(lines, [](const std::u16string& picked, const std::u16string& other) {
    return IsStringLess(picked, other);
  });
}

bool SameOrderAsPlainSort(std::size_t count, bool variants) {
  std::vector<std::u16string> lines = ListingLines(count, variants);
  // col is taken from the shuffled lines before PlainShellSort reorders them in place, so both
  // sorts start from the same order.
  EntryList col = ListOf(lines);
  PlainShellSort(lines);
  SortCollection(col);
  // The four-iterator form also reports a difference when the counts differ.
  const bool same = std::equal(lines.begin(), lines.end(), col.begin(), col.end());
  std::printf("%zu lines%s: SortCollection and the plain Shell sort give %s\n", count,
              variants ? " with case and leading-zero variants" : "",
              same ? "the same order" : "DIFFERENT ORDERS");
  return same;
}

void BM_SortCollection(benchmark::State& state) {
  const EntryList input = ListOf(ListingLines(state.range(0), state.range(1) != 0));
  for (auto _ : state) {
    state.PauseTiming();
    // The copy is made with timing paused, so each sort starts from the unsorted input.
    EntryList col = input;
    state.ResumeTiming();
    SortCollection(col);
    benchmark::DoNotOptimize(col);
  }
}

void BM_PlainShellSort(benchmark::State& state) {
  const std::vector<std::u16string> input = ListingLines(state.range(0), state.range(1) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::u16string> lines = input;
    state.ResumeTiming();
    PlainShellSort(lines);
    benchmark::DoNotOptimize(lines);
  }
}

void BM_IsStringLess(benchmark::State& state) {
  const std::vector<std::u16string> lines = ListingLines(4096, true);
  std::size_t k = 0;
  for (auto _ : state) {
    // Compares neighbouring lines, wrapping at 4096, so case and leading-zero variants are among
    // the pairs.
    benchmark::DoNotOptimize(IsStringLess(lines[k % 4096], lines[(k + 1) % 4096]));
    ++k;
  }
}

// Arguments: the count of lines, and 1 when some of them are variants of others.
BENCHMARK(BM_SortCollection)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({131072, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainShellSort)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({131072, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsStringLess);

}  // namespace
}  // namespace ledgerly

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Rejects unknown flags before the costly order check runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bool same = true;
  for (const auto& [count, variants] :
       {std::pair<std::size_t, bool>{1000000, true}, {1048576, true}}) {
    // Putting same second keeps every check running and printing even after one has failed.
    same = ledgerly::SameOrderAsPlainSort(count, variants) && same;
  }
  if (!same) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
