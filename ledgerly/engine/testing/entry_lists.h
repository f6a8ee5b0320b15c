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
  return {col.begin(), col.end()};
}

}  // namespace ledgerly::testing
