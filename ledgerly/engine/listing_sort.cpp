#include "listing_sort.h"

#include <string>
#include <utility>
#include <vector>

#include "natural_order.h"
#include "shell_sort.h"

namespace ledgerly {

void SortCollection(EntryList& col) {
  if (col.Count() < 2) return;
  std::vector<std::u16string> lines;
  lines.reserve(col.Count());
  for (std::size_t position = 1; position <= col.Count(); ++position) {
    lines.push_back(std::move(col.Item(position)));
  }
  ShellSortArray(lines, [](const std::u16string& picked, const std::u16string& other) {
    return IsStringLess(picked, other);
  });
  for (std::size_t position = 1; position <= col.Count(); ++position) {
    col.Item(position) = std::move(lines[position - 1]);
  }
}

}  // namespace ledgerly
