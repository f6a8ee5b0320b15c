#include <fcntl.h>

#include "dump_platform.h"

namespace ledgerly {

// POSIX output never rewrites line ends.
void UseBinaryOutput() {}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

}  // namespace ledgerly
