// How many directories a walk may hold open at once: the searches in flight, and the parents
// held for their subdirectories to open from. A file system that holds parents and a read-ahead
// that starts searches both keep to it, so that a walk never runs the process out of open
// files (read_ahead_tuning.h says how it is shared out).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ledgerly {

struct DescriptorBudget {
  // Searches in flight at once, the walk's own included: at least 1.
  unsigned searches = 1;
  // Directories held open beside them for their subdirectories; may be 0.
  std::size_t held_directories = 0;
};

// The budget of a process that may hold `open_file_limit` open files at once.
DescriptorBudget BudgetForOpenFiles(std::uint64_t open_file_limit);

// The budget of this process: on POSIX systems from its limit of open files as it stands
// now, on Windows (which has no such limit worth the name) a fixed one. Each platform has its
// own implementation file beside this header.
DescriptorBudget WalkDescriptorBudget();

}  // namespace ledgerly
