// What ledgerly-dump needs of the platform beyond the engine's file system.
#pragma once

#include <string>
#include <vector>

namespace ledgerly {

// Standard output and standard error take the tool's bytes as they are: a listing's CR LF
// stay CR LF, and an LF never becomes CR LF, so the tool writes the same bytes everywhere.
// Called before anything is written.
void UseBinaryOutput();

// The command line's arguments, paths in the file system's own form.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Opens the file at `path`, in the file system's own form, to read its bytes; -1 with errno
// set when it cannot.
int OpenForReading(const std::string& path);

}  // namespace ledgerly
