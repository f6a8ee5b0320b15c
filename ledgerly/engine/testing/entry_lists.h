// EntryLists from and to vectors, so that tests can state lines as literals.
#pragma once

#include <string>
#include <vector>

#include "entry_list.h"

namespace ledgerly::testing {

inline EntryList ListOf(const std::vector<std::u16string>& lines) {
  EntryList col;
  for (const std::u16string& line : lines) col.Append(line);
  return col;
}

inline std::vector<std::u16string> LinesOf(const EntryList& col) {
  std::vector<std::u16string> lines;
  for (const LineText& line : col) lines.push_back(line.ToU16String());
  return lines;
}

}  // namespace ledgerly::testing
