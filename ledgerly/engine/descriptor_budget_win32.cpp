#include "descriptor_budget.h"
#include "read_ahead_tuning.h"

namespace ledgerly {

// A process may hold some sixteen million handles; what bounds a walk there is what the held
// directories cost the file system, so the budget is that of the usual POSIX limit of 1,024.
DescriptorBudget WalkDescriptorBudget() { return BudgetForOpenFiles(1024); }

}  // namespace ledgerly
