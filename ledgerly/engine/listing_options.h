// What a listing is asked for: the four options of the Options menu, as they stood when the
// listing started, and how sizes group their digits.
#pragma once

#include "read_ahead_tuning.h"

namespace ledgerly {

enum class Option { kExtension, kFileSize, kSubDirs, kSort };

struct ListingOptions {
  bool extensions = false;  // Show Extensions
  bool file_sizes = false;  // Show File Size
  bool sub_dirs = false;    // Scan Subdirectories
  bool sorted = false;      // Sort Output
  // Groups the digits of sizes, from the user's locale.
  char16_t thousands_separator = u',';
  // The most worker threads that read directories ahead of the walk, as many at once as the
  // searches' costs ask for (read_ahead_policy.h); 0 reads each one when the walk comes to it.
  unsigned read_ahead_threads = kReadAheadThreads;
  // Keeps all the read-ahead threads' searches in flight from the first directory on, instead
  // of once a search has been seen to wait on its disk or network.
  bool read_ahead_from_start = false;
  // The processors the listing may run on; 0 for as many as the process may. With two or more,
  // a worker may search big folders beside the walk.
  unsigned processors = 0;

  bool& operator[](Option option) {
    switch (option) {
      case Option::kExtension: return extensions;
      case Option::kFileSize: return file_sizes;
      case Option::kSubDirs: return sub_dirs;
      case Option::kSort: break;
    }
    return sorted;
  }
  bool operator[](Option option) const { return (*const_cast<ListingOptions*>(this))[option]; }
};

}  // namespace ledgerly
