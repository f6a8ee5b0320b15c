// What ledgerly-dump needs of the platform beyond the engine's file system.
#pragma once

#include <string>
#include <vector>

namespace ledgerly {

// Standard output takes the listing's bytes as they are: its CR LF stay CR LF.
void UseBinaryStandardOutput();

// The command line's arguments, paths in the file system's own form.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace ledgerly
