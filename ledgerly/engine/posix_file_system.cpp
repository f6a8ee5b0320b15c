#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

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

// A directory held open along the walked path: a descriptor, or the stream of a directory
// whose search has ended, kept whole so that its children open from it at no further cost.
class HeldDirectory {
 public:
  explicit HeldDirectory(UniqueFd fd) : fd_(std::move(fd)) {}
  explicit HeldDirectory(DIR* dir) : dir_(dir) {}
  ~HeldDirectory() {
    if (dir_ != nullptr) closedir(dir_);
  }
  HeldDirectory(HeldDirectory&& other) noexcept
      : fd_(std::move(other.fd_)), dir_(std::exchange(other.dir_, nullptr)) {}
  HeldDirectory& operator=(HeldDirectory&&) = delete;

  // -1 when the directory could not be opened.
  int Get() const { return dir_ != nullptr ? dirfd(dir_) : fd_.Get(); }

 private:
  UniqueFd fd_;
  DIR* dir_ = nullptr;
};

// Opens the directory at `path` with `flags`. A path that is too long for the system to take
// at once is opened from a prefix short enough to be taken, then one component at a time;
// a component below that prefix is never followed when it is a link, just as the walk itself
// never goes through links.
UniqueFd OpenDirectory(std::string_view path, int flags) {
  flags |= O_DIRECTORY | O_CLOEXEC;
  if (path.size() < PATH_MAX) return UniqueFd(open(std::string(path).c_str(), flags));

  UniqueFd dir;
  std::size_t rest = 0;
  const std::size_t cut = path.rfind('/', PATH_MAX - 2);
  if (cut == std::string_view::npos) {
    dir = UniqueFd(open(".", kPassThroughFlags | O_DIRECTORY | O_CLOEXEC));
  } else {
    dir = UniqueFd(open(std::string(path.substr(0, cut + 1)).c_str(),
                        kPassThroughFlags | O_DIRECTORY | O_CLOEXEC));
    rest = cut + 1;
  }

  std::vector<std::string> components;
  while (rest < path.size()) {
    std::size_t end = path.find('/', rest);
    if (end == std::string_view::npos) end = path.size();
    if (end > rest) components.emplace_back(path.substr(rest, end - rest));
    rest = end + 1;
  }
  if (components.empty()) components.emplace_back(".");

  for (std::size_t i = 0; i < components.size() && dir.Valid(); ++i) {
    const int component_flags =
        (i + 1 == components.size() ? flags : kPassThroughFlags | O_DIRECTORY | O_CLOEXEC);
    dir = UniqueFd(openat(dir.Get(), components[i].c_str(), component_flags | O_NOFOLLOW));
  }
  return dir;
}

// fstatat of `path` with `flags`; a path too long to be taken at once is asked relative to its
// directory, opened as OpenDirectory does.
bool StatPath(const std::string& path, int flags, struct stat* status) {
  if (path.size() < PATH_MAX) return fstatat(AT_FDCWD, path.c_str(), status, flags) == 0;

  // The last component keeps its trailing '/', if any, so that it still has to be a directory.
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::size_t slash = path.rfind('/', end - 1);
  if (slash == std::string::npos) return false;
  UniqueFd parent = OpenDirectory(std::string_view(path).substr(0, slash + 1), kPassThroughFlags);
  if (!parent.Valid()) return false;
  return fstatat(parent.Get(), path.c_str() + slash + 1, status, flags) == 0;
}

// Splits the part of a path below the walked directory into its components.
std::vector<std::string_view> Components(std::string_view rel) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  while (start < rel.size()) {
    std::size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    if (end > start) components.push_back(rel.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

}  // namespace

// The descriptors from the walked directory down to the directory searched last.
struct PosixFileSystem::WalkPath {
  // Bounds the descriptors held by a very deep walk; deeper levels are opened one
  // component at a time from the deepest one held.
  static constexpr std::size_t kMaxHeldLevels = 64;

  // A directory opened for its search.
  struct Opened {
    UniqueFd fd;
    // Whether its children come next, so that its stream is to be held once its search has
    // ended (Hold), under `name`; the root has none.
    bool hold = false;
    std::string_view name;
  };

  std::string root;                // ends in '/'; empty outside a walk
  std::vector<HeldDirectory> dirs;  // dirs[0] is the root; dirs[i] the directory names[i - 1]
  std::vector<std::string> names;

  void Clear() {
    dirs.clear();
    names.clear();
  }

  // Opens `dir_path` for reading, from its parent's descriptor when it lies below the root.
  Opened Open(const std::string& dir_path) {
    if (root.empty() || dir_path.compare(0, root.size(), root) != 0) {
      return {OpenDirectory(dir_path, O_RDONLY), false, {}};
    }
    const std::vector<std::string_view> components =
        Components(std::string_view(dir_path).substr(root.size()));
    if (components.empty()) {
      // The directory the user picked may itself be a link they chose: opened as given.
      Clear();
      return {OpenDirectory(dir_path, O_RDONLY), true, {}};
    }
    if (dirs.empty()) dirs.emplace_back(OpenDirectory(root, kPassThroughFlags));

    // Keep the levels shared with the path searched last; the directory itself is always
    // opened afresh from its parent.
    std::size_t kept = 0;
    while (kept < names.size() && kept + 1 < components.size() &&
           names[kept] == components[kept]) {
      ++kept;
    }
    while (dirs.size() > kept + 1) dirs.pop_back();
    names.resize(kept);

    UniqueFd below_held;  // a level deeper than those held
    for (std::size_t i = kept; i < components.size(); ++i) {
      const bool last = i + 1 == components.size();
      const int parent = below_held.Valid() ? below_held.Get() : dirs.back().Get();
      if (parent < 0) return {};
      UniqueFd fd(openat(parent, std::string(components[i]).c_str(),
                         (last ? O_RDONLY : kPassThroughFlags) | O_DIRECTORY | O_NOFOLLOW |
                             O_CLOEXEC));
      if (!fd.Valid()) return {};
      if (last) {
        const bool hold = !below_held.Valid() && dirs.size() < kMaxHeldLevels;
        return {std::move(fd), hold, components[i]};
      }
      if (below_held.Valid() || dirs.size() >= kMaxHeldLevels) {
        below_held = std::move(fd);
      } else {
        dirs.emplace_back(std::move(fd));
        names.emplace_back(components[i]);
      }
    }
    return {};
  }

  // Takes over the stream of a directory that Open said to hold; its search reads it until
  // its end, and its children then open from it. Throws, and takes nothing, when memory
  // runs out.
  void Hold(DIR* dir, std::string_view name) {
    const bool named = !dirs.empty();
    if (named) names.emplace_back(name);
    try {
      dirs.emplace_back(dir);
    } catch (...) {
      if (named) names.pop_back();
      throw;
    }
  }
};

struct PosixFileSystem::Search {
  ~Search() { Close(); }

  void Close() {
    if (dir != nullptr && owns_dir) closedir(dir);
    dir = nullptr;
    name = std::string_view();
  }

  // The name of `full_path` inside this directory when it names one of its entries directly.
  const char* EntryName(const std::string& full_path) const {
    if (dir == nullptr || full_path.size() <= path.size() ||
        full_path.compare(0, path.size(), path) != 0 ||
        full_path.find('/', path.size()) != std::string::npos) {
      return nullptr;
    }
    return full_path.c_str() + path.size();
  }

  bool IsLastName(const std::string& full_path) const {
    return dir != nullptr && full_path.size() == path.size() + name.size() &&
           full_path.compare(path.size(), name.size(), name) == 0 &&
           full_path.compare(0, path.size(), path) == 0;
  }

  bool Stat(const std::string& full_path, int flags, struct stat* status) const {
    if (const char* entry = EntryName(full_path)) {
      return fstatat(dirfd(dir), entry, status, flags) == 0;
    }
    return StatPath(full_path, flags, status);
  }

  DIR* dir = nullptr;
  bool owns_dir = true;   // else the walk holds it, and closes it
  std::string path;       // ends in '/'
  std::string_view name;  // the name given last, inside readdir's buffer until the next call
  unsigned char type = DT_UNKNOWN;
};

PosixFileSystem::PosixFileSystem()
    : search_(std::make_unique<Search>()), walk_(std::make_unique<WalkPath>()) {}

PosixFileSystem::~PosixFileSystem() = default;

void PosixFileSystem::EndSearch() { search_->Close(); }

void PosixFileSystem::BeginWalk(const std::string& root) {
  // An open search may read a stream that the walk holds.
  EndSearch();
  walk_->Clear();
  walk_->root = root;
  if (!walk_->root.empty() && walk_->root.back() != '/') walk_->root += '/';
}

void PosixFileSystem::EndWalk() {
  EndSearch();
  walk_->Clear();
  walk_->root.clear();
}

bool PosixFileSystem::StartSearch(const std::string& dir_path, std::string* name) {
  EndSearch();
  WalkPath::Opened opened = walk_->Open(dir_path);
  if (!opened.fd.Valid()) return false;
  DIR* dir = fdopendir(opened.fd.Get());
  if (dir == nullptr) return false;
  opened.fd.Release();
  if (opened.hold) {
    try {
      walk_->Hold(dir, opened.name);
    } catch (...) {
      closedir(dir);
      throw;
    }
  }

  search_->dir = dir;
  search_->owns_dir = !opened.hold;
  search_->path = dir_path;
  if (search_->path.empty() || search_->path.back() != '/') search_->path += '/';
  return NextName(name);
}

bool PosixFileSystem::NextName(std::string* name) {
  if (search_->dir == nullptr) return false;
  // Whether readdir reached the end or failed, the search is over: carrying on after a
  // failure could give the same names again.
  const dirent* entry = readdir(search_->dir);
  if (entry == nullptr) {
    EndSearch();
    return false;
  }
  search_->name = entry->d_name;
  search_->type = entry->d_type;
  name->assign(search_->name);
  return true;
}

std::optional<std::uint32_t> PosixFileSystem::Attributes(const std::string& path) {
  if (search_->IsLastName(path) && search_->type != DT_UNKNOWN) {
    return search_->type == DT_DIR ? kDirectoryAttribute : 0;
  }
  struct stat status;
  if (!search_->Stat(path, AT_SYMLINK_NOFOLLOW, &status)) return std::nullopt;
  return S_ISDIR(status.st_mode) ? kDirectoryAttribute : 0;
}

std::optional<std::int64_t> PosixFileSystem::FileLength(const std::string& path) {
  if (path.empty() || path.back() == '/') return std::nullopt;
  struct stat status;
  if (!search_->Stat(path, 0, &status) || S_ISDIR(status.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(status.st_size);
}

std::unique_ptr<FileSystem> NewNativeFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace ledgerly
