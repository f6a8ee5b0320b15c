// A file replaced in one step on Windows: a new file beside the target, flushed, then moved
// over it with MoveFileEx, which replaces the target whole or not at all. Paths are UTF-16,
// of any length.
#include <windows.h>

#include <algorithm>

#include "listing_file.h"
#include "win32_paths.h"

namespace ledgerly {
namespace {

// Maps a Win32 error to the kind of save failure reported; any code not listed, ERROR_FILE_EXISTS
// among them, gives kOther.
SaveError ErrorOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return SaveError::kDiskFull;
    case ERROR_FILE_TOO_LARGE:
      return SaveError::kTooLarge;
    case ERROR_ACCESS_DENIED:
      return SaveError::kNoPermission;
    case ERROR_WRITE_PROTECT:
      return SaveError::kReadOnlyDisk;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return SaveError::kNoFolder;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return SaveError::kInUse;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return SaveError::kNoMemory;
    default:
      return SaveError::kOther;
  }
}

std::wstring LongPath(const std::wstring& path) { return Win32LongPath(EnginePathFromWide(path)); }

// Used in the order Begin, any number of Writes, then Commit. Write and Commit need a Begin that
// returned kNone, since they use the handle it opened. Whatever was not committed is undone by the
// destructor.
class Win32FileReplacement : public FileReplacement {
 public:
  // The handle is closed before the delete, because the temporary file was opened without sharing
  // and could not be deleted while it is open.
  ~Win32FileReplacement() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    if (!temp_.empty() && !committed_) DeleteFileW(temp_.c_str());
  }

  SaveError Begin(const std::u16string& target) override {
    target_ = LongPath(std::wstring(target.begin(), target.end()));
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      // A folder or read-only target fails at once, before any temporary file exists; the recorded
      // system error is ERROR_ACCESS_DENIED although no call failed.
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Fail(ERROR_ACCESS_DENIED, SaveError::kIsFolder);
      if (attributes & FILE_ATTRIBUTE_READONLY) return Fail(ERROR_ACCESS_DENIED, SaveError::kReadOnlyFile);
    }
    const std::wstring folder = target_.substr(0, target_.rfind(L'\\') + 1);
    // A name of its own in the target's folder, so that the move stays on one volume.
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    // The eight hex digits are the seed plus the attempt number. CREATE_NEW fails on a name in
    // use, so up to 100 names are tried; when all of them exist the error is ERROR_FILE_EXISTS,
    // which is reported as kOther.
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
      wchar_t suffix[16];
      wsprintfW(suffix, L"%08lx", static_cast<unsigned long>(seed + attempt));
      const std::wstring temp = folder + L"~ledgerly-save-" + suffix + L".tmp";
      file_ = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file_ != INVALID_HANDLE_VALUE) {
        temp_ = temp;
        return SaveError::kNone;
      }
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return Fail(error);
    }
    return Fail(ERROR_FILE_EXISTS);
  }

  SaveError Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      // WriteFile takes a DWORD count, so at most 1 GiB goes in one call, and a short write goes
      // on from the first byte not written.
      const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      if (!WriteFile(file_, bytes.data(), piece, &written, nullptr)) return Fail(GetLastError());
      bytes.remove_prefix(written);
    }
    return SaveError::kNone;
  }

  SaveError Commit() override {
    if (!FlushFileBuffers(file_)) return Fail(GetLastError());
    HANDLE file = file_;
    // file_ is cleared before the close so that the destructor never closes the handle again, even
    // when CloseHandle fails. The move needs the file closed.
    file_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(file)) return Fail(GetLastError());
    if (!MoveFileExW(temp_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return Fail(GetLastError());
    }
    // After the move the temporary name no longer names this file, so the destructor leaves it
    // alone.
    committed_ = true;
    return SaveError::kNone;
  }

  unsigned long last_system_error() const override { return last_error_; }

 private:
  SaveError Fail(DWORD error) { return Fail(error, ErrorOf(error)); }
  SaveError Fail(DWORD error, SaveError kind) {
    last_error_ = error;
    return kind;
  }

  std::wstring target_;
  std::wstring temp_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool committed_ = false;
  unsigned long last_error_ = 0;
};

}  // namespace

std::unique_ptr<FileReplacement> NewFileReplacement() {
  return std::make_unique<Win32FileReplacement>();
}

}  // namespace ledgerly
