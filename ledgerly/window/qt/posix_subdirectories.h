// The directories inside a folder of a POSIX system, as the directory list shows them.
#pragma once

#include <string>
#include <vector>

namespace ledgerly {

// The names, as the system's bytes, of the directories directly inside `path`: hidden ones
// and symbolic links to directories included, "." and ".." left out, in the system's order.
// Empty when the folder cannot be read.
std::vector<std::string> ReadPosixSubdirectories(const std::string& path);

}  // namespace ledgerly
