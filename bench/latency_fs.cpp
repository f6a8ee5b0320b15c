// latency-fs: shows a real directory tree, read-only, through FUSE, with a fixed delay on every
// directory open and every directory read, so that a walk over it pays what a walk over a file
// share pays for each round trip to its server. Attributes, sizes, symbolic links and file
// contents come through without delay, as a client's caches would give most of them.
//
//   latency-fs [--delay-ms=MS] [--hang=NAME:MS] SOURCE MOUNTPOINT [FUSE options, e.g. -f]
//
// MS is 1 by default (a share on the local network); 10 is a remote one. With --hang, every
// folder named NAME answers after its own MS instead: one folder of a share that went away. Requests are served by
// libfuse's multi-threaded loop, each delayed in its own thread, so a walker that asks for many
// directories at once has them answered at once, as a real server answers them.
#define FUSE_USE_VERSION 312

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace {

struct Settings {
  int source = -1;  // the real tree's root, every path is opened relative to it
  std::chrono::duration<double, std::milli> delay{1.0};
  std::string hang_name;  // empty: no folder hangs
  std::chrono::duration<double, std::milli> hang_delay{0};
};

Settings settings;

void WaitForServer(std::string_view path) {
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  const bool hangs = !settings.hang_name.empty() && name == settings.hang_name;
  std::this_thread::sleep_for(hangs ? settings.hang_delay : settings.delay);
}

// FUSE paths start with '/'; the root itself is ".".
const char* Relative(const char* path) { return path[1] == '\0' ? "." : path + 1; }

// An open directory with the entry that did not fit in the last reply, kept for the next read.
struct OpenDirectory {
  DIR* dir = nullptr;
  dirent* pending = nullptr;
  off_t offset = 0;  // where the next readdir of `dir` continues
};

OpenDirectory* Directory(const fuse_file_info* info) {
  return reinterpret_cast<OpenDirectory*>(static_cast<std::uintptr_t>(info->fh));
}

void* Init(fuse_conn_info*, fuse_config* config) {
  // The real inode numbers, so that walkers that look for loops see the tree as it is.
  config->use_ino = 1;
  config->readdir_ino = 1;
  return nullptr;
}

int GetAttr(const char* path, struct stat* status, fuse_file_info*) {
  return fstatat(settings.source, Relative(path), status, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

int ReadLink(const char* path, char* target, std::size_t size) {
  const ssize_t length = readlinkat(settings.source, Relative(path), target, size - 1);
  if (length < 0) return -errno;
  target[length] = '\0';
  return 0;
}

int OpenDir(const char* path, fuse_file_info* info) {
  WaitForServer(path);
  const int fd = openat(settings.source, Relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    close(fd);
    return -error;
  }
  info->fh = reinterpret_cast<std::uintptr_t>(new OpenDirectory{dir});
  return 0;
}

// Gives the names as the real directory has them, "." and ".." included, with their attributes
// when the kernel asks for them (so that a walker's stat of each entry needs no further request).
int ReadDir(const char* path, void* reply, fuse_fill_dir_t fill, off_t offset,
            fuse_file_info* info, fuse_readdir_flags flags) {
  WaitForServer(path);
  OpenDirectory& open = *Directory(info);
  if (offset != open.offset) {
    seekdir(open.dir, offset);
    open.pending = nullptr;
    open.offset = offset;
  }
  const bool plus = (flags & FUSE_READDIR_PLUS) != 0;
  while (true) {
    if (open.pending == nullptr) {
      errno = 0;
      open.pending = readdir(open.dir);
      if (open.pending == nullptr) return errno == 0 ? 0 : -errno;
    }
    const dirent& entry = *open.pending;
    struct stat status {};
    bool have_status = false;
    if (plus && std::string_view(entry.d_name) != "." && std::string_view(entry.d_name) != "..") {
      have_status = fstatat(dirfd(open.dir), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    }
    if (!have_status) {
      status.st_ino = entry.d_ino;
      status.st_mode = DTTOIF(entry.d_type);
    }
    const off_t next = telldir(open.dir);
    if (fill(reply, entry.d_name, &status, next,
             have_status ? FUSE_FILL_DIR_PLUS : static_cast<fuse_fill_dir_flags>(0)) != 0) {
      return 0;  // the reply is full: this entry starts the next one
    }
    open.pending = nullptr;
    open.offset = next;
  }
}

int ReleaseDir(const char*, fuse_file_info* info) {
  OpenDirectory* open = Directory(info);
  closedir(open->dir);
  delete open;
  return 0;
}

int Open(const char* path, fuse_file_info* info) {
  if ((info->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  const int fd = openat(settings.source, Relative(path), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  info->fh = static_cast<std::uint64_t>(fd);
  return 0;
}

int Read(const char*, char* data, std::size_t size, off_t offset, fuse_file_info* info) {
  const ssize_t read = pread(static_cast<int>(info->fh), data, size, offset);
  return read < 0 ? -errno : static_cast<int>(read);
}

int Release(const char*, fuse_file_info* info) {
  close(static_cast<int>(info->fh));
  return 0;
}

fuse_operations Operations() {
  fuse_operations operations{};
  operations.init = Init;
  operations.getattr = GetAttr;
  operations.readlink = ReadLink;
  operations.opendir = OpenDir;
  operations.readdir = ReadDir;
  operations.releasedir = ReleaseDir;
  operations.open = Open;
  operations.read = Read;
  operations.release = Release;
  return operations;
}

int Usage() {
  std::fputs("usage: latency-fs [--delay-ms=MS] [--hang=NAME:MS] SOURCE MOUNTPOINT [FUSE options]\n",
             stderr);
  return 2;
}

// Mounts and serves until unmounted or stopped by a signal. The loop is set up here rather than
// by fuse_main, which leaves the number of threads at its small default: a parallel walker must
// find threads enough for all the requests it has in flight.
int Serve(fuse_args& args) {
  fuse_cmdline_opts options{};
  if (fuse_parse_cmdline(&args, &options) != 0) return 2;
  if (options.show_help || options.show_version || options.mountpoint == nullptr) {
    std::free(options.mountpoint);
    return Usage();
  }
  const fuse_operations operations = Operations();
  int result = 1;
  fuse* fs = fuse_new(&args, &operations, sizeof operations, nullptr);
  if (fs != nullptr) {
    if (fuse_mount(fs, options.mountpoint) == 0) {
      fuse_session* session = fuse_get_session(fs);
      if (fuse_set_signal_handlers(session) == 0) {
        if (fuse_daemonize(options.foreground) == 0) {
          fuse_loop_config* loop = fuse_loop_cfg_create();
          fuse_loop_cfg_set_max_threads(loop, 64);
          result = fuse_loop_mt(fs, loop) == 0 ? 0 : 1;
          fuse_loop_cfg_destroy(loop);
        }
        fuse_remove_signal_handlers(session);
      }
      fuse_unmount(fs);
    }
    fuse_destroy(fs);
  }
  std::free(options.mountpoint);
  return result;
}

// A number of milliseconds, 0 or more, that is the whole of `text`.
bool ParseMilliseconds(const char* text, std::chrono::duration<double, std::milli>* delay) {
  char* end = nullptr;
  const double milliseconds = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(milliseconds >= 0)) return false;
  *delay = std::chrono::duration<double, std::milli>(milliseconds);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int next = 1;
  for (; next < argc && std::string_view(argv[next]).starts_with("--"); ++next) {
    const std::string_view option = argv[next];
    if (option.starts_with("--delay-ms=")) {
      if (!ParseMilliseconds(argv[next] + std::strlen("--delay-ms="), &settings.delay)) {
        return Usage();
      }
    } else if (option.starts_with("--hang=") && option.find(':') != std::string_view::npos) {
      const std::size_t colon = option.rfind(':');
      settings.hang_name = option.substr(std::strlen("--hang="), colon - std::strlen("--hang="));
      if (settings.hang_name.empty() ||
          !ParseMilliseconds(argv[next] + colon + 1, &settings.hang_delay)) {
        return Usage();
      }
    } else {
      break;  // a FUSE option after the mount point comes later; none comes before SOURCE
    }
  }
  if (argc - next < 2) return Usage();
  const char* source = argv[next];
  settings.source = open(source, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (settings.source < 0) {
    std::fprintf(stderr, "latency-fs: cannot open %s: %s\n", source, std::strerror(errno));
    return 1;
  }

  // libfuse gets the mount point and the caller's options, after the ones every mount takes.
  fuse_args args = FUSE_ARGS_INIT(0, nullptr);
  if (fuse_opt_add_arg(&args, argv[0]) != 0 ||
      fuse_opt_add_arg(&args, "-oro,fsname=latency-fs") != 0) {
    return 1;
  }
  for (int i = next + 1; i < argc; ++i) {
    if (fuse_opt_add_arg(&args, argv[i]) != 0) return 1;
  }
  const int result = Serve(args);
  fuse_opt_free_args(&args);
  close(settings.source);
  return result;
}
