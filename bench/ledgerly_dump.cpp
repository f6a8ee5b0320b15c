// ledgerly-dump: runs the real listing engine over a directory and prints the whole listing,
// every batch one after the other, as UTF-8 with the lines' CR LF. It exists to measure the
// engine as a whole process and to check its output from outside; the program itself takes
// no command line. Cross-built for Windows it lists through the Windows file system.
//
//   ledgerly-dump [--no-extensions] [--sizes] [--subdirs] [--unsorted] [--sequential | --read-ahead] [--threads N] DIR
//   ledgerly-dump --sort-lines FILE
//
// --sequential reads each directory when the walk comes to it, with no read-ahead;
// --read-ahead keeps all its searches in flight from the first directory on, as once searches
// wait; --threads sets how many that is. Left to itself, the walk searches beside one worker
// where it may run on two processors or more.
// Standard error gets how long each stage took and how many lines and batches there were.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "dump_platform.h"
#include "listing.h"
#include "native_file_system.h"
#include "silent_listing_window.h"
#include "sort_lines.h"
#include "stdout_writer.h"

namespace ledgerly {
namespace {

using Clock = std::chrono::steady_clock;

int Usage() {
  std::fputs(
      "usage: ledgerly-dump [--no-extensions] [--sizes] [--subdirs] [--unsorted] [--sequential | --read-ahead] [--threads N] DIR\n"
      "       ledgerly-dump --sort-lines FILE\n",
      stderr);
  return 2;
}

// The listing takes an empty path for the root, which a command line never means by it.
int EmptyPath(const char* what) {
  std::fprintf(stderr, "ledgerly-dump: the %s is missing: its path is empty\n", what);
  return 2;
}

// --threads takes a whole number of worker threads: 0 would leave the read-ahead without a
// worker (--sequential says that), and a number too large only starts threads that wait.
constexpr unsigned long kMostThreads = 256;

int BadThreads(const std::string& text) {
  std::fprintf(stderr, "ledgerly-dump: --threads takes a number from 1 to %lu, not \"%s\"\n",
               kMostThreads, text.c_str());
  return 2;
}

// The number of threads that TEXT gives, or 0 when it is not a number from 1 to kMostThreads.
unsigned ThreadCount(const std::string& text) {
  if (text.empty() || text.size() > 3) return 0;
  unsigned long count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    count = count * 10 + static_cast<unsigned long>(c - '0');
  }
  return count <= kMostThreads ? static_cast<unsigned>(count) : 0;
}

// The options come from the command line.
int DumpListing(const ListingOptions& options, const std::string& dir) {
  const std::unique_ptr<FileSystem> file_system = NewNativeFileSystem();
  SilentListingWindow window;
  Listing listing(*file_system, window);

  StdoutWriter output;
  listing.RefreshListing(dir, options);
  Clock::duration output_time{};
  Clock::time_point started = Clock::now();
  output.AppendUtf8(window.TakeText());
  output_time += Clock::now() - started;

  std::size_t batches = listing.last_timings().lines > 0 ? 1 : 0;
  Clock::duration batch_time{};
  while (listing.colPending != nullptr) {
    started = Clock::now();
    listing.ShowNextBatch();
    const Clock::time_point shown = Clock::now();
    output.AppendUtf8(window.TakeText());
    batch_time += shown - started;
    output_time += Clock::now() - shown;
    ++batches;
  }
  started = Clock::now();
  const bool written = output.Flush();
  output_time += Clock::now() - started;

  const ListingTimings& timings = listing.last_timings();
  using Milliseconds = std::chrono::duration<double, std::milli>;
  std::fprintf(stderr,
               "walk %.1f ms, sort %.1f ms, first batch %.1f ms, other batches %.1f ms, "
               "UTF-8 and output %.1f ms; %zu lines, %zu batches\n",
               timings.walk_seconds * 1e3, timings.sort_seconds * 1e3,
               timings.first_batch_seconds * 1e3, Milliseconds(batch_time).count(),
               Milliseconds(output_time).count(), timings.lines, batches);
  if (!written) {
    std::fprintf(stderr, "ledgerly-dump: writing the listing failed: %s\n",
                 std::strerror(output.error()));
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace ledgerly

int main(int argc, char** argv) {
  ledgerly::UseBinaryOutput();
  ledgerly::ListingOptions options;
  options.extensions = true;
  options.sorted = true;
  const std::vector<std::string> args = ledgerly::CommandLineArguments(argc, argv);
  const std::string* dir = nullptr;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--sort-lines") {
      if (args.size() != 3 || i != 1) return ledgerly::Usage();
      if (args[2].empty()) return ledgerly::EmptyPath("file to sort");
      return ledgerly::SortLinesMain(args[2]);
    } else if (arg == "--no-extensions") {
      options.extensions = false;
    } else if (arg == "--sizes") {
      options.file_sizes = true;
    } else if (arg == "--subdirs") {
      options.sub_dirs = true;
    } else if (arg == "--unsorted") {
      options.sorted = false;
    } else if (arg == "--sequential") {
      options.read_ahead_threads = 0;
    } else if (arg == "--read-ahead") {
      options.read_ahead_from_start = true;
    } else if (arg == "--threads" && i + 1 < args.size()) {
      options.read_ahead_threads = ledgerly::ThreadCount(args[++i]);
      if (options.read_ahead_threads == 0) return ledgerly::BadThreads(args[i]);
    } else if (arg.starts_with("--") || dir != nullptr) {
      return ledgerly::Usage();
    } else {
      dir = &args[i];
    }
  }
  if (dir == nullptr) return ledgerly::Usage();
  if (dir->empty()) return ledgerly::EmptyPath("directory to list");
  try {
    return ledgerly::DumpListing(options, *dir);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "ledgerly-dump: not enough memory to list %s\n", dir->c_str());
    return 1;
  }
}
