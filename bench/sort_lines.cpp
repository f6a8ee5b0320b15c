#include "sort_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "utf8_output.h"
#include "entry_list.h"
#include "listing_sort.h"

namespace ledgerly {
namespace {

bool ReadWholeFile(const char* path, std::string& data) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) == 0 && info.st_size > 0) data.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close(fd);
      return got == 0;
    }
    data.append(buffer, static_cast<size_t>(got));
  }
}

bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

// The length of the UTF-8 sequence at the front of `bytes` and its code point, or 0 when
// it is ill-formed (overlong, surrogate, above U+10FFFF, cut short).
size_t DecodeUtf8(std::string_view bytes, char32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  size_t length;
  char32_t minimum;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead < 0xF0) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead < 0xF5) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// UTF-8 to UTF-16; every byte that starts no valid sequence becomes one U+FFFD.
std::u16string Utf16Of(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');  // never more 16-bit units than bytes
  char16_t* out = text.data();
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      *out++ = lead;
      ++i;
      continue;
    }
    char32_t code = 0;
    const size_t length = DecodeUtf8(bytes.substr(i), code);
    if (length == 0) {
      *out++ = u'\uFFFD';
      ++i;
    } else if (code < 0x10000) {
      *out++ = static_cast<char16_t>(code);
      i += length;
    } else {
      code -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
      i += length;
    }
  }
  text.resize(static_cast<size_t>(out - text.data()));
  return text;
}

}  // namespace

int SortLinesMain(const char* path) {
  using Clock = std::chrono::steady_clock;
  const auto milliseconds = [](Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
  };
  auto start = Clock::now();
  std::string data;
  if (!ReadWholeFile(path, data)) {
    std::fprintf(stderr, "ledgerly-dump: cannot read %s: %s\n", path, std::strerror(errno));
    return 1;
  }
  EntryList col;
  std::string_view rest = data;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    col.Append(Utf16Of(line));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  std::string().swap(data);
  const double read_ms = milliseconds(start);

  start = Clock::now();
  SortCollection(col);
  const double sort_ms = milliseconds(start);

  start = Clock::now();
  constexpr size_t kOutputBlock = size_t{1} << 20;
  std::unique_ptr<char[]> out;
  size_t room = 0;
  size_t used = 0;
  bool written = true;
  // The lines lie in memory in the order they were read, not sorted: fetch ahead.
  constexpr size_t kFetchAhead = 16;
  for (size_t position = 1; position <= col.Count() && written; ++position) {
    if (position + kFetchAhead <= col.Count()) {
      __builtin_prefetch(col.Item(position + kFetchAhead).data());
    }
    const std::u16string_view line = col.Item(position);
    const size_t most = 3 * line.size() + 1;  // three bytes a unit at most, and the LF
    if (used + most > room) {
      written = WriteAll({out.get(), used});
      used = 0;
      if (most > room) {
        room = std::max(most, kOutputBlock);
        out = std::make_unique_for_overwrite<char[]>(room);
      }
    }
    char* end = WriteUtf8(out.get() + used, line);
    *end++ = '\n';
    used = static_cast<size_t>(end - out.get());
  }
  if (!written || !WriteAll({out.get(), used})) {
    std::fprintf(stderr, "ledgerly-dump: cannot write the sorted lines: %s\n",
                 std::strerror(errno));
    return 1;
  }
  const double write_ms = milliseconds(start);

  start = Clock::now();
  const std::size_t count = col.Count();
  { const EntryList done = std::move(col); }
  std::fprintf(stderr,
               "read and decode %.1f ms, sort %.1f ms, encode and write %.1f ms, free %.1f ms, "
               "%zu lines\n",
               read_ms, sort_ms, write_ms, milliseconds(start), count);
  return 0;
}

}  // namespace ledgerly
