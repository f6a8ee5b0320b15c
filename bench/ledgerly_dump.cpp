// ledgerly-dump: runs the real listing engine over a directory and prints the whole listing,
// every batch one after the other, as UTF-8 with the lines' CR LF. It exists to measure the
// engine as a whole process and to check its output from outside; the program itself takes
// no command line. Cross-built for Windows it lists through the Windows file system.
//
//   ledgerly-dump [--no-extensions] [--sizes] [--subdirs] [--unsorted] DIR
//   ledgerly-dump --sort-lines FILE
//
// Standard error gets how long each stage took and how many lines and batches there were.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dump_platform.h"
#include "listing.h"
#include "listing_window.h"
#include "native_file_system.h"
#include "sort_lines.h"
#include "utf8_output.h"

namespace ledgerly {
namespace {

using Clock = std::chrono::steady_clock;

struct DumpOptions {
  bool extensions = true;
  bool sizes = false;
  bool subdirs = false;
  bool sorted = true;
};

// A window without a screen: the check marks are the command line's, and the text box
// keeps the batch it was given last until the dump takes it.
class DumpWindow final : public ListingWindow {
 public:
  explicit DumpWindow(const DumpOptions& options) : options_(options) {}

  void SetListingText(std::u16string text) override { text_ = std::move(text); }
  void SetInfoCaption(const std::u16string&) override {}
  void RepaintInfo() override {}
  void SetBusyPointer(bool) override {}
  bool IsChecked(Option option) const override {
    switch (option) {
      case Option::kExtension:
        return options_.extensions;
      case Option::kFileSize:
        return options_.sizes;
      case Option::kSubDirs:
        return options_.subdirs;
      case Option::kSort:
        return options_.sorted;
    }
    return false;
  }

  std::u16string TakeText() { return std::move(text_); }

 private:
  DumpOptions options_;
  std::u16string text_;
};

// Standard output in large writes.
class Output {
 public:
  Output() : buffer_(std::make_unique_for_overwrite<char[]>(kCapacity)) {}
  ~Output() { Flush(); }

  // Appends `text` as UTF-8, in one pass straight into the buffer.
  void Append(std::u16string_view text) {
    // Three bytes a unit at most; a text too large for the buffer goes in pieces that do not
    // split a surrogate pair.
    while (text.size() > kPiece) {
      std::size_t cut = kPiece;
      if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
      Append(text.substr(0, cut));
      text.remove_prefix(cut);
    }
    if (used_ + 3 * text.size() > kCapacity) Flush();
    char* out = WriteUtf8(buffer_.get() + used_, text);
    used_ = static_cast<std::size_t>(out - buffer_.get());
    if (used_ >= kFlushAt) Flush();
  }

  bool Flush() {
    std::string_view rest(buffer_.get(), used_);
    while (!rest.empty()) {
      const ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        error_ = written < 0 ? errno : EIO;
        break;
      }
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
    used_ = 0;
    return error_ == 0;
  }

  // The errno of the write that failed, 0 while every write succeeded.
  int error() const { return error_; }

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;
  static constexpr std::size_t kPiece = 1 << 16;
  static constexpr std::size_t kCapacity = kFlushAt + 3 * kPiece;

  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

int Usage() {
  std::fputs(
      "usage: ledgerly-dump [--no-extensions] [--sizes] [--subdirs] [--unsorted] DIR\n"
      "       ledgerly-dump --sort-lines FILE\n",
      stderr);
  return 2;
}

int DumpListing(const DumpOptions& options, const std::string& dir) {
  const std::unique_ptr<FileSystem> file_system = NewNativeFileSystem();
  DumpWindow window(options);
  Listing listing(*file_system, window);
  listing.sLastPath = dir;
  UseBinaryStandardOutput();

  Output output;
  listing.RefreshListing();
  Clock::duration output_time{};
  Clock::time_point started = Clock::now();
  output.Append(window.TakeText());
  output_time += Clock::now() - started;

  std::size_t batches = listing.last_timings().lines > 0 ? 1 : 0;
  Clock::duration batch_time{};
  while (listing.colPending != nullptr) {
    started = Clock::now();
    listing.ShowNextBatch();
    const Clock::time_point shown = Clock::now();
    output.Append(window.TakeText());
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
  ledgerly::DumpOptions options;
  const std::vector<std::string> args = ledgerly::CommandLineArguments(argc, argv);
  const std::string* dir = nullptr;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--sort-lines") {
      if (args.size() != 3 || i != 1) return ledgerly::Usage();
      return ledgerly::SortLinesMain(args[2].c_str());
    } else if (arg == "--no-extensions") {
      options.extensions = false;
    } else if (arg == "--sizes") {
      options.sizes = true;
    } else if (arg == "--subdirs") {
      options.subdirs = true;
    } else if (arg == "--unsorted") {
      options.sorted = false;
    } else if (arg.starts_with("--") || dir != nullptr) {
      return ledgerly::Usage();
    } else {
      dir = &args[i];
    }
  }
  if (dir == nullptr) return ledgerly::Usage();
  return ledgerly::DumpListing(options, *dir);
}
