/*
 * Collects bytes and UTF-8 text in one heap buffer and passes it to write() on standard output
 * whenever it holds kFlushAt bytes or more, on Flush, and on destruction. Text is encoded straight
 * into the buffer, so each encoding call first flushes if its worst case might not fit. Every call
 * leaves fewer than kFlushAt bytes, and the 3 * kPiece bytes of capacity beyond that give room for
 * one piece.
 */
#include "stdout_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "utf8_output.h"

namespace ledgerly {

StdoutWriter::StdoutWriter() : buffer_(std::make_unique_for_overwrite<char[]>(kCapacity)) {}

StdoutWriter::~StdoutWriter() { Flush(); }

void StdoutWriter::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t room = kCapacity - used_;
    const std::size_t part = bytes.size() < room ? bytes.size() : room;
    std::memcpy(buffer_.get() + used_, bytes.data(), part);
    used_ += part;
    bytes.remove_prefix(part);
    if (used_ >= kFlushAt) Flush();
  }
}

void StdoutWriter::AppendUtf8(std::u16string_view text) {
  // Three bytes a unit at most; a long text goes in pieces that do not split a surrogate pair.
  while (text.size() > kPiece) {
    std::size_t cut = kPiece;
    // A piece ending on a high surrogate is cut one unit sooner, so the pair goes together into
    // the next piece.
    if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
    AppendUtf8(text.substr(0, cut));
    text.remove_prefix(cut);
  }
  if (used_ + 3 * text.size() > kCapacity) Flush();
  used_ = static_cast<std::size_t>(WriteUtf8(buffer_.get() + used_, text) - buffer_.get());
  if (used_ >= kFlushAt) Flush();
}

void StdoutWriter::AppendUtf8(const LineText& text) {
  if (!text.is_latin1()) {
    AppendUtf8(text.utf16());
    return;
  }
  // Two bytes a character at most; a long text goes in pieces.
  std::string_view rest = text.latin1();
  while (rest.size() > kPiece) {
    AppendUtf8(LineText::Latin1(rest.substr(0, kPiece)));
    rest.remove_prefix(kPiece);
  }
  if (used_ + 2 * rest.size() > kCapacity) Flush();
  used_ = static_cast<std::size_t>(WriteLatin1AsUtf8(buffer_.get() + used_, rest) -
                                   buffer_.get());
  if (used_ >= kFlushAt) Flush();
}

bool StdoutWriter::Flush() {
  std::string_view rest(buffer_.get(), used_);
  while (!rest.empty() && error_ == 0) {
    const ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    // A write that returns 0 made no progress, so it is recorded as EIO rather than retried
    // forever.
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  // Emptied even after a failure, so later output is dropped rather than piling up.
  used_ = 0;
  return error_ == 0;
}

}  // namespace ledgerly
