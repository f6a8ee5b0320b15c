// A file replaced in one step on a POSIX system: a new file beside the target, synced, then
// renamed over it. The rename either happens whole or not at all, so a reader (or a crash)
// sees the old file or the new one, never a part. Paths are bytes, one a unit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "listing_file.h"

namespace ledgerly {
namespace {

SaveError ErrorOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return SaveError::kDiskFull;
    case EFBIG:
      return SaveError::kTooLarge;
    case EACCES:
    case EPERM:
      return SaveError::kNoPermission;
    case EROFS:
      return SaveError::kReadOnlyDisk;
    case EISDIR:
      return SaveError::kIsFolder;
    case ENOENT:
    case ENOTDIR:
      return SaveError::kNoFolder;
    case ENOMEM:
      return SaveError::kNoMemory;
    default:
      return SaveError::kOther;
  }
}

class PosixFileReplacement : public FileReplacement {
 public:
  ~PosixFileReplacement() override {
    if (fd_ >= 0) close(fd_);
    if (!temp_.empty() && !committed_) unlink(temp_.c_str());
  }

  SaveError Begin(const std::u16string& target) override {
    for (const char16_t unit : target) target_.push_back(static_cast<char>(unit));
    // A link keeps being a link: the file it leads to is the one replaced.
    struct stat status {};
    if (lstat(target_.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
      if (char* real = realpath(target_.c_str(), nullptr)) {
        target_ = real;
        std::free(real);
      }
    }
    const bool exists = stat(target_.c_str(), &status) == 0;
    if (exists) {
      if (S_ISDIR(status.st_mode)) return Fail(EISDIR);
      // What could not be written in place is not replaced either.
      if (access(target_.c_str(), W_OK) != 0 && errno != EROFS) return Fail(errno, SaveError::kReadOnlyFile);
    }
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    temp_ = folder + ".ledgerly-save-XXXXXX";
    fd_ = mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      temp_.clear();
      return Fail(errno);
    }
    // The new file takes the old one's permissions, or those a new file gets here.
    mode_t mode = 0;
    if (exists) {
      mode = status.st_mode & 07777;
      if (fchown(fd_, status.st_uid, status.st_gid) != 0) {
        // Only the owner's own files keep their owner; others become the saver's.
      }
    } else {
      const mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    fchmod(fd_, mode);
    return SaveError::kNone;
  }

  SaveError Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = write(fd_, bytes.data(), std::min<std::size_t>(bytes.size(), SSIZE_MAX));
      if (written < 0) {
        if (errno == EINTR) continue;
        return Fail(errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return SaveError::kNone;
  }

  SaveError Commit() override {
    if (fsync(fd_) != 0) return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return Fail(errno);
    if (rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno);
    committed_ = true;
    // The rename itself reaches the disk with its folder.
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return SaveError::kNone;
  }

  unsigned long last_system_error() const override { return last_error_; }

 private:
  SaveError Fail(int error) { return Fail(error, ErrorOf(error)); }
  SaveError Fail(int error, SaveError kind) {
    last_error_ = static_cast<unsigned long>(error);
    return kind;
  }

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool committed_ = false;
  unsigned long last_error_ = 0;
};

}  // namespace

std::unique_ptr<FileReplacement> NewFileReplacement() {
  return std::make_unique<PosixFileReplacement>();
}

}  // namespace ledgerly
