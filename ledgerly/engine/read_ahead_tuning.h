// Every figure that tunes how a walk searches ahead of itself, in one place, each with what
// chose it. Times are those of the 2-core development machine.
#pragma once

#include <chrono>
#include <cstddef>

namespace ledgerly {

// Searches in flight at once while a listing reads ahead: on a share that answers each request
// after a millisecond, 4 gave 0.38 x find's time, 8 gave 0.27, 16 gave 0.16 and 32 0.15.
inline constexpr unsigned kReadAheadThreads = 16;

// Directories asked for and not yet taken by the walk: enough to keep every worker busy ahead
// of a walk that takes them quickly, and few enough that little is read in vain when a
// listing ends early.
inline constexpr std::size_t kMaxOutstanding = 256;
// How far down its work list the walk looks for directories to ask for.
inline constexpr std::size_t kReadAheadWindow = 64;
// Entries held ahead (24 bytes each and their names); no worker starts a new search beyond this.
inline constexpr std::size_t kMaxHeldEntries = std::size_t{1} << 20;

// How soon a walk waiting for a worker's search sees that the listing was stopped.
inline constexpr std::chrono::milliseconds kStopCheck{10};

// Entries of the walk's own search made into lines at a time: a part stays in the processor's
// cache while its lines are made, and a folder of 200,000 files is not held twice, as entries
// and as lines.
inline constexpr std::size_t kPartEntries = 4096;

// A search slower than kWaitingSearch beyond kPerEntry for each of its entries waited on its
// disk or network (a warm local search takes some 20 us, 2 us an entry at most; one over a
// share at least a round trip, 0.5 ms and more). Judged on the median of the last
// kSearchesToJudge searches, so that a moment when the machine was busy elsewhere does not
// decide it.
inline constexpr std::chrono::microseconds kWaitingSearch{500};
inline constexpr std::chrono::microseconds kPerEntry{2};
inline constexpr std::size_t kSearchesToJudge = 8;
// Before kSearchesToJudge searches are seen, searches count as waiting once the first
// kEarlySearches all waited: over a share each search takes several round trips, and waiting
// for eight of them one at a time cost 0.45 s of a 4.8 s walk of 584 folders at a 20 ms round
// trip. A warm local search is far from the bound, so two in a row past it wait on the disk;
// the median of kSearchesToJudge takes over once they are seen.
inline constexpr std::size_t kEarlySearches = 2;
// Searches of folders at least this big, or at least this long (the median of the last
// kSearchesToJudge), pay for a worker that searches beside the walk's lines on a second
// processor; shorter ones cost more to hand over than they save. Against the walk alone on a
// busy machine (paired rounds): a tree of 258 folders of 775 entries took 0.76 x the time with
// one worker (processor time 1.02 x); the 4-level tree's 4,681 folders of 43 entries (some
// 17 us a search) 1.09 x (1.12 x) with the bound at 32 entries, 0.98 x (0.99 x) at 256, and
// /usr 1.05 x at 32, 1.01 x at 256; with sizes (a length asked for each file, some 70 us a
// search there) 0.98 x by entries alone, 0.62 x (1.10 x) once 50 us counted as long.
inline constexpr std::size_t kBigFolderEntries = 256;
inline constexpr std::chrono::microseconds kLongSearch{50};

// Open files: a walk keeps to a quarter of the process's limit (RLIMIT_NOFILE), leaving the
// rest to the program around it (a window's toolkit holds dozens). Of that share, each search
// in flight may hold kDescriptorsPerSearch at once (its directory, and the two steps of a path
// opened a component at a time), and the parents held open for their subdirectories take the
// rest, at most kMaxHeldDirectories (a directory reached from a held parent is opened in one
// call; one whose parent was let go of is opened from the walked directory down).
inline constexpr std::size_t kOpenFileShareDivisor = 4;
inline constexpr std::size_t kDescriptorsPerSearch = 3;
inline constexpr std::size_t kMaxHeldDirectories = 256;

}  // namespace ledgerly
