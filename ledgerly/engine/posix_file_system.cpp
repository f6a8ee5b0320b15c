#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "descriptor_budget.h"
#include "native_file_system.h"

namespace ledgerly {

namespace {

// Directories that are only passed through on the way to a deeper one need no read access:
// search permission is enough, which is what a path lookup would ask for as well.
#ifdef O_PATH
constexpr int kPassThroughFlags = O_PATH;
#else
constexpr int kPassThroughFlags = O_RDONLY;
#endif

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(-1); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.fd_, -1));
    return *this;
  }

  bool Valid() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

  int fd_ = -1;
};

// Opens `rel` (relative to the directory `below`, components joined by '/') with `flags`
// without following a link at any step. openat2 does it in one call; where the kernel lacks
// it, one openat with O_NOFOLLOW per component. A path too long to be taken at once goes in
// parts.
UniqueFd OpenBelow(int below, std::string_view rel, int flags) {
  static std::atomic<bool> no_openat2{false};
  flags |= O_DIRECTORY | O_CLOEXEC;
  UniqueFd held;  // the deepest part opened so far, when the path went in parts
  int from = below;
  while (rel.size() >= PATH_MAX) {
    const std::size_t cut = rel.rfind('/', PATH_MAX - 2);
    if (cut == std::string_view::npos || cut == 0) {
      errno = ENAMETOOLONG;
      return {};
    }
    UniqueFd part = OpenBelow(from, rel.substr(0, cut + 1), kPassThroughFlags);
    if (!part.Valid()) return {};
    held = std::move(part);
    from = held.Get();
    rel.remove_prefix(cut + 1);
  }
  if (rel.empty()) return UniqueFd(openat(from, ".", flags));

  const std::string path(rel);
  if (!no_openat2.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, from, path.c_str(), &how, sizeof how);
    if (fd >= 0) return UniqueFd(static_cast<int>(fd));
    // Where openat2 is missing or filtered out, the chain of openat calls below does its job.
    if (errno != ENOSYS && errno != EPERM) return {};
    no_openat2.store(true, std::memory_order_relaxed);
  }

  UniqueFd dir;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const bool last = path.find_first_not_of('/', end) == std::string::npos;
    if (end > start) {
      const std::string component = path.substr(start, end - start);
      UniqueFd next(openat(dir.Valid() ? dir.Get() : from, component.c_str(),
                           (last ? flags : kPassThroughFlags | O_DIRECTORY | O_CLOEXEC) |
                               O_NOFOLLOW));
      if (!next.Valid()) return {};
      dir = std::move(next);
    }
    start = end + 1;
  }
  return dir;
}

// Opens the directory at `path` with `flags`. A path that is too long for the system to take
// at once is opened from a prefix short enough to be taken, then below it, where a component
// is never followed when it is a link, just as the walk itself never goes through links.
UniqueFd OpenDirectory(std::string_view path, int flags) {
  if (path.size() < PATH_MAX) {
    return UniqueFd(open(std::string(path).c_str(), flags | O_DIRECTORY | O_CLOEXEC));
  }
  const std::size_t cut = path.rfind('/', PATH_MAX - 2);
  const std::string prefix = cut == std::string_view::npos ? "." : std::string(path.substr(0, cut + 1));
  const UniqueFd start(open(prefix.c_str(), kPassThroughFlags | O_DIRECTORY | O_CLOEXEC));
  if (!start.Valid()) return {};
  return OpenBelow(start.Get(), cut == std::string_view::npos ? path : path.substr(cut + 1), flags);
}

// What a failure to open or read a directory says: out of open files or memory passes once
// other searches let go of theirs; anything else stays.
SearchResult FailureOf(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM ? SearchResult::kTryAgain
                                                                : SearchResult::kNotSearchable;
}

// Reads a directory's entries with getdents64, a buffer at a time.
class DirectoryBuffer {
 public:
  // The next entry of `fd`, or null at the end or on a failure.
  const dirent64* Next(int fd) {
    if (offset_ >= filled_) {
      const ssize_t got = getdents64(fd, bytes_, sizeof bytes_);
      if (got <= 0) return nullptr;
      filled_ = static_cast<std::size_t>(got);
      offset_ = 0;
    }
    const auto* entry = reinterpret_cast<const dirent64*>(bytes_ + offset_);
    offset_ += entry->d_reclen;
    return entry;
  }

 private:
  // The size a directory stream reads at once.
  alignas(dirent64) char bytes_[32768];
  std::size_t filled_ = 0;
  std::size_t offset_ = 0;
};

bool IsDots(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The attributes of an entry of `dir` whose type the directory did not report.
std::optional<std::uint32_t> AttributesOf(int dir, const char* name) {
  struct stat status;
  if (fstatat(dir, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return S_ISDIR(status.st_mode) ? kDirectoryAttribute : 0;
}

// The length of the file `name` of `dir`, following links.
std::optional<std::int64_t> LengthOf(int dir, const char* name) {
  struct stat status;
  if (fstatat(dir, name, &status, 0) != 0 || S_ISDIR(status.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(status.st_size);
}

}  // namespace

// Directories of the walk whose subdirectories are still to be searched, each held open so
// that its subdirectories open from it: what is searched is then the very directory the
// parent's search reported, even when the path to it has changed meanwhile. A directory is let
// go once each of its subdirectories has been opened; beyond the walk's budget of open files, a
// directory is reached from the root instead, refusing any link on the way.
struct PosixFileSystem::HeldParents {
  std::size_t max_held = 0;  // set for each walk from its budget

  // A searched directory's own descriptor, kept so that holding it costs no further one.
  using Stream = std::shared_ptr<const UniqueFd>;

  struct Held {
    Stream dir;
    std::size_t children_left = 0;
  };

  std::mutex mutex;
  std::unordered_map<std::string, Held> by_path;  // each path ends in '/'

  // The parent of `dir_path`, when held; counts one child opened.
  Stream TakeParent(std::string_view dir_path) {
    const std::size_t end = dir_path.size() > 1 ? dir_path.rfind('/', dir_path.size() - 2) : 0;
    if (end == std::string_view::npos || end == 0) return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = by_path.find(std::string(dir_path.substr(0, end + 1)));
    if (found == by_path.end()) return nullptr;
    Stream dir = found->second.dir;
    if (--found->second.children_left == 0) by_path.erase(found);
    return dir;
  }

  // Holds `dir`, the directory `dir_path`, for its `children` subdirectories to come.
  void Hold(const std::string& dir_path, Stream dir, std::size_t children) {
    if (children == 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    if (by_path.size() >= max_held) return;
    by_path[dir_path] = Held{std::move(dir), children};
  }
};

PosixFileSystem::PosixFileSystem() : held_(std::make_unique<HeldParents>()) {}

PosixFileSystem::~PosixFileSystem() { EndWalk(); }

void PosixFileSystem::BeginWalk(const std::string& root) {
  EndWalk();
  root_ = root;
  if (!root_.empty() && root_.back() != '/') root_ += '/';
  held_->max_held = WalkDescriptorBudget().held_directories;
  // The directory the user picked may itself be a link they chose: opened as given.
  root_fd_ = OpenDirectory(root_, kPassThroughFlags).Release();
}

void PosixFileSystem::EndWalk() {
  held_->by_path.clear();
  if (root_fd_ >= 0) close(root_fd_);
  root_fd_ = -1;
  root_.clear();
}

SearchResult PosixFileSystem::SearchDirectory(const std::string& dir_path, bool with_lengths,
                                              DirectoryEntries* entries) {
  return Search(dir_path, with_lengths, 0, entries, nullptr);
}

SearchResult PosixFileSystem::SearchDirectoryInParts(
    const std::string& dir_path, bool with_lengths, std::size_t part_entries,
    DirectoryEntries* part, const std::function<void(const DirectoryEntries&)>& take_part) {
  return Search(dir_path, with_lengths, part_entries, part, &take_part);
}

SearchResult PosixFileSystem::Search(const std::string& dir_path, bool with_lengths,
                                     std::size_t part_entries, DirectoryEntries* entries,
                                     const std::function<void(const DirectoryEntries&)>* take_part) {
  entries->Clear();
  const bool below_root = root_fd_ >= 0 && dir_path.size() > root_.size() &&
                          dir_path.compare(0, root_.size(), root_) == 0;
  UniqueFd fd;
  if (!below_root) {
    fd = OpenDirectory(dir_path, O_RDONLY);
  } else if (const HeldParents::Stream parent = held_->TakeParent(dir_path)) {
    std::size_t name_end = dir_path.size();
    while (name_end > 0 && dir_path[name_end - 1] == '/') --name_end;
    const std::size_t name_start = dir_path.rfind('/', name_end - 1) + 1;
    const std::string name = dir_path.substr(name_start, name_end - name_start);
    fd = UniqueFd(openat(parent->Get(), name.c_str(),
                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  } else {
    fd = OpenBelow(root_fd_, std::string_view(dir_path).substr(root_.size()), O_RDONLY);
  }
  if (!fd.Valid()) return FailureOf(errno);
  const HeldParents::Stream stream = std::make_shared<const UniqueFd>(std::move(fd));
  const int dir_fd = stream->Get();

  std::size_t subdirectories = 0;
  // Read straight from the kernel rather than through a directory stream, which asks for the
  // directory's status first: on a share that is one more round trip for every directory.
  DirectoryBuffer buffer;
  // Whether the reading reached the end or failed, the search is over: carrying on after a
  // failure could give the same names again.
  while (const dirent64* entry = buffer.Next(dir_fd)) {
    std::optional<std::uint32_t> attributes;
    switch (entry->d_type) {
      case DT_DIR: attributes = kDirectoryAttribute; break;
      case DT_UNKNOWN: attributes = AttributesOf(dir_fd, entry->d_name); break;
      default: attributes = 0; break;  // a link counts as a file
    }
    std::optional<std::int64_t> length;
    if (attributes && (*attributes & kDirectoryAttribute) == 0) {
      if (with_lengths) length = LengthOf(dir_fd, entry->d_name);
    } else if (!IsDots(entry->d_name)) {
      ++subdirectories;  // one the walk may search; unknown ones too
    }
    entries->Add(entry->d_name, attributes, length);
    if (take_part != nullptr && entries->Count() >= part_entries) {
      (*take_part)(*entries);
      entries->Clear();
    }
  }
  if (take_part != nullptr && !entries->Empty()) (*take_part)(*entries);
  // During a walk, the stream stays open for the subdirectories to open from.
  if (root_fd_ >= 0 && dir_path.compare(0, root_.size(), root_) == 0) {
    held_->Hold(dir_path, stream, subdirectories);
  }
  return SearchResult::kListed;
}

bool PosixFileSystem::ReadSubfolders(const std::string& dir_path, std::vector<std::string>* names) {
  names->clear();
  UniqueFd fd = OpenDirectory(dir_path, O_RDONLY);
  if (!fd.Valid()) return false;
  DIR* const dir = fdopendir(fd.Get());
  if (dir == nullptr) return false;
  fd.Release();
  const std::unique_ptr<DIR, int (*)(DIR*)> stream(dir, closedir);
  while (const dirent* entry = readdir(dir)) {
    if (IsDots(entry->d_name)) continue;
    bool is_dir = entry->d_type == DT_DIR;
    // A link shows as the folder it leads to, as a file manager shows it; where the type is
    // not told, the entry is asked.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      is_dir = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    if (is_dir) names->emplace_back(entry->d_name);
  }
  return true;
}

std::unique_ptr<FileSystem> NewNativeFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace ledgerly
