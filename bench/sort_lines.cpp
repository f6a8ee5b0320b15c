#include "sort_lines.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "display_text.h"
#include "dump_platform.h"
#include "entry_list.h"
#include "listing_sort.h"
#include "stdout_writer.h"

namespace ledgerly {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Appends the lines of the file at `path` to `col`, reading it a block at a time so that
// the file's bytes are never held whole beside its lines. False, with errno set, when the
// file cannot be read.
bool ReadLines(const std::string& path, EntryList& col) {
  const int fd = OpenForReading(path);
  if (fd < 0) return false;
  std::string block(std::size_t{1} << 20, '\0');
  std::u16string line;
  std::size_t kept = 0;  // the start of a line that the last block cut, at the front
  const auto append = [&](std::string_view bytes) {
    // Printable ASCII shows as itself, and is held one byte a character as it is.
    if (IsPrintableAscii(bytes)) {
      col.Append(LineText::Latin1(bytes));
      return;
    }
    if (line.size() < bytes.size()) line.resize(bytes.size());
    const char16_t* const end = WriteDisplayText(line.data(), bytes);
    col.Append(std::u16string_view(line.data(), static_cast<std::size_t>(end - line.data())));
  };
  for (;;) {
    if (kept == block.size()) block.resize(2 * block.size());  // a line longer than a block
    const ssize_t got = read(fd, block.data() + kept, block.size() - kept);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    if (got == 0) break;
    std::string_view rest(block.data(), kept + static_cast<std::size_t>(got));
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
      append(rest.substr(0, end));
      rest.remove_prefix(end + 1);
    }
    kept = rest.size();
    std::memmove(block.data(), rest.data(), kept);
  }
  close(fd);
  if (kept > 0) append(std::string_view(block.data(), kept));
  return true;
}

}  // namespace

int SortLinesMain(const std::string& path) {
  try {
    Clock::time_point start = Clock::now();
    EntryList col;
    if (!ReadLines(path, col)) {
      std::fprintf(stderr, "ledgerly-dump: cannot read %s: %s\n", path.c_str(),
                   std::strerror(errno));
      return 1;
    }
    const double read_ms = MillisecondsSince(start);

    start = Clock::now();
    SortCollection(col);
    const double sort_ms = MillisecondsSince(start);

    start = Clock::now();
    StdoutWriter output;
    // The lines lie in memory in the order they were read, not sorted: fetch ahead.
    constexpr std::size_t kFetchAhead = 16;
    const std::size_t count = col.Count();
    for (std::size_t position = 1; position <= count && output.error() == 0; ++position) {
      if (position + kFetchAhead <= count) {
        __builtin_prefetch(col.Item(position + kFetchAhead).data());
      }
      output.AppendUtf8(col.Item(position));
      output.Append('\n');
    }
    if (!output.Flush()) {
      std::fprintf(stderr, "ledgerly-dump: cannot write the sorted lines: %s\n",
                   std::strerror(output.error()));
      return 1;
    }
    const double write_ms = MillisecondsSince(start);

    start = Clock::now();
    { const EntryList done = std::move(col); }
    std::fprintf(stderr,
                 "read and decode %.1f ms, sort %.1f ms, encode and write %.1f ms, free %.1f ms, "
                 "%zu lines\n",
                 read_ms, sort_ms, write_ms, MillisecondsSince(start), count);
    return 0;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "ledgerly-dump: not enough memory to sort the lines of %s\n",
                 path.c_str());
  } catch (const std::length_error&) {
    std::fprintf(stderr, "ledgerly-dump: %s holds more text than a listing can\n", path.c_str());
  }
  return 1;
}

}  // namespace ledgerly
