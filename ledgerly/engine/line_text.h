// A view of one line's text as EntryList holds it. Most names use no character above U+00FF,
// and such a line is held one byte a character (ISO 8859-1), which halves the memory a
// listing takes and the pages it must touch; a line with any other character is held as
// UTF-16. Either way the line is the same sequence of UTF-16 units to whoever reads it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "latin1_text.h"

namespace ledgerly {

class LineText {
 public:
  LineText() = default;
  explicit LineText(std::u16string_view utf16)
      : data_(utf16.data()), size_(utf16.size()), latin1_(false) {}
  // `latin1` holds one character below U+0100 in each byte.
  static LineText Latin1(std::string_view latin1) {
    LineText text;
    text.data_ = latin1.data();
    text.size_ = latin1.size();
    text.latin1_ = true;
    return text;
  }

  // In UTF-16 units, which is what a listing counts.
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool is_latin1() const { return latin1_; }
  // Where the text lies, for fetching it ahead.
  const void* data() const { return data_; }

  // The text itself, in the form it is held; each only when that is its form.
  std::string_view latin1() const { return {static_cast<const char*>(data_), size_}; }
  std::u16string_view utf16() const { return {static_cast<const char16_t*>(data_), size_}; }

  // Writes the text as UTF-16 at `out`, which has room for size() units; returns its end.
  char16_t* CopyTo(char16_t* out) const {
    if (!latin1_) return std::copy_n(static_cast<const char16_t*>(data_), size_, out);
    return WidenLatin1(latin1(), out);
  }
  std::u16string ToU16String() const {
    std::u16string text(size_, u'\0');
    CopyTo(text.data());
    return text;
  }

  // Equal when they are the same characters, whatever form each is held in.
  friend bool operator==(const LineText& a, const LineText& b) {
    if (a.size_ != b.size_) return false;
    if (a.latin1_ == b.latin1_) {
      return std::char_traits<char>::compare(static_cast<const char*>(a.data_),
                                             static_cast<const char*>(b.data_),
                                             a.size_ * (a.latin1_ ? 1 : 2)) == 0;
    }
    const LineText& narrow = a.latin1_ ? a : b;
    const std::u16string_view wide = (a.latin1_ ? b : a).utf16();
    const auto* bytes = static_cast<const unsigned char*>(narrow.data_);
    return std::equal(wide.begin(), wide.end(), bytes,
                      [](char16_t unit, unsigned char byte) { return unit == byte; });
  }
  friend bool operator==(const LineText& a, std::u16string_view b) { return a == LineText(b); }

 private:
  const void* data_ = nullptr;
  std::size_t size_ = 0;
  bool latin1_ = false;
};

}  // namespace ledgerly
