/*
 * Counts the set bits of the process affinity mask; if the mask cannot be read or is zero, uses
 * the machine's count, at least 1.
 */
#include <windows.h>

#include <bitset>
#include <thread>

#include "processors.h"

namespace ledgerly {

unsigned UsableProcessors() {
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) &&
      process_mask != 0) {
    return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process_mask).count());
  }
  const unsigned machine = std::thread::hardware_concurrency();
  return machine > 0 ? machine : 1;
}

}  // namespace ledgerly
