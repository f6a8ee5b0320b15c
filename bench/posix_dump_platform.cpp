#include "dump_platform.h"

namespace ledgerly {

// POSIX output never rewrites line ends.
void UseBinaryStandardOutput() {}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace ledgerly
