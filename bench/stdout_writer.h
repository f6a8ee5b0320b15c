// Standard output in large writes, for the tools that print listings (ledgerly-dump, its
// --sort-lines, fs-walk). A write cut short by a signal goes on; a failed one is remembered
// and the rest of the output is dropped, so a tool can say so once at its end.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "line_text.h"

namespace ledgerly {

class StdoutWriter {
 public:
  StdoutWriter();
  ~StdoutWriter();  // flushes
  StdoutWriter(const StdoutWriter&) = delete;
  StdoutWriter& operator=(const StdoutWriter&) = delete;

  void Append(std::string_view bytes);
  // Appends `text` as UTF-8, encoded straight into the buffer.
  void AppendUtf8(std::u16string_view text);
  void AppendUtf8(const LineText& text);
  void Append(char byte) { Append(std::string_view(&byte, 1)); }

  // Writes out what is buffered; false once any write has failed.
  bool Flush();
  // The errno of the write that failed, 0 while every write succeeded.
  int error() const { return error_; }

 private:
  static constexpr std::size_t kFlushAt = std::size_t{1} << 20;
  // A text too long for the room left goes in pieces of this many units.
  static constexpr std::size_t kPiece = std::size_t{1} << 16;
  static constexpr std::size_t kCapacity = kFlushAt + 3 * kPiece;

  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace ledgerly
