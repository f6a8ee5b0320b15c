#include "win32_file_system.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <winternl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "descriptor_budget.h"
#include "native_file_system.h"
#include "subdirectory_ids.h"
#include "win32_paths.h"
#include "wtf8.h"

namespace ledgerly {
namespace {

// The end of a directory's entries (ntstatus.h clashes with windows.h, so it is named here).
constexpr NTSTATUS kNoMoreFiles = static_cast<NTSTATUS>(0x80000006);

// What a file system says when it does not give the information class asked for: some
// network redirectors and older drivers do not know FileIdFullDirectoryInformation.
bool RefusesInformationClass(NTSTATUS status) {
  return status == static_cast<NTSTATUS>(0xC0000003) ||  // STATUS_INVALID_INFO_CLASS
         status == static_cast<NTSTATUS>(0xC0000002) ||  // STATUS_NOT_IMPLEMENTED
         status == static_cast<NTSTATUS>(0xC00000BB) ||  // STATUS_NOT_SUPPORTED
         status == static_cast<NTSTATUS>(0xC000000D);    // STATUS_INVALID_PARAMETER
}

// The statuses of a system out of what an open or a read needs for now: the same call may work
// once other searches let go of theirs.
constexpr NTSTATUS kNoMemory = static_cast<NTSTATUS>(0xC0000017);
constexpr NTSTATUS kInsufficientResources = static_cast<NTSTATUS>(0xC000009A);
constexpr NTSTATUS kTooManyOpenedFiles = static_cast<NTSTATUS>(0xC000011F);

bool OutOfResources(NTSTATUS status) {
  return status == kNoMemory || status == kInsufficientResources || status == kTooManyOpenedFiles;
}

// The same for the error of a Win32 call.
bool OutOfResourcesError(DWORD error) {
  return error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NOT_ENOUGH_MEMORY ||
         error == ERROR_OUTOFMEMORY || error == ERROR_NO_SYSTEM_RESOURCES;
}

// One read of a directory's entries: large, so a directory costs few calls.
constexpr ULONG kReadBytes = 64 * 1024;

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The calls of ntdll used here, found once in the module that every process has loaded, so
// that the programs import nothing more than before. The toolchain declares the last one
// only among its driver headers, which do not build beside windows.h.
struct NtCalls {
  decltype(&::NtCreateFile) create_file;
  decltype(&::NtQueryInformationFile) query_information_file;
  NTSTATUS(NTAPI* query_directory_file)
  (HANDLE file, HANDLE event, PIO_APC_ROUTINE apc_routine, PVOID apc_context,
   PIO_STATUS_BLOCK io_status, PVOID information, ULONG length, FILE_INFORMATION_CLASS kind,
   BOOLEAN single_entry, PUNICODE_STRING file_name, BOOLEAN restart);
};

template <typename Function>
void Find(HMODULE module, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const NtCalls& Nt() {
  static const NtCalls calls = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    NtCalls found{};
    Find(ntdll, "NtCreateFile", &found.create_file);
    Find(ntdll, "NtQueryInformationFile", &found.query_information_file);
    Find(ntdll, "NtQueryDirectoryFile", &found.query_directory_file);
    return found;
  }();
  return calls;
}

class UniqueHandle {
 public:
  UniqueHandle() = default;
  ~UniqueHandle() { Reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  bool Valid() const { return handle_ != nullptr; }
  HANDLE Get() const { return handle_; }
  // Where a call writes the handle it opens.
  HANDLE* Out() {
    Reset();
    return &handle_;
  }
  void Reset() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

using SharedHandle = std::shared_ptr<UniqueHandle>;

// A search of FindFirstFileExW, closed however its loop ends (also when a name does not fit
// in memory).
class UniqueFindHandle {
 public:
  explicit UniqueFindHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueFindHandle() {
    if (Valid()) FindClose(handle_);
  }
  UniqueFindHandle(const UniqueFindHandle&) = delete;
  UniqueFindHandle& operator=(const UniqueFindHandle&) = delete;

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::u16string_view Units(const wchar_t* text, std::size_t bytes) {
  return {reinterpret_cast<const char16_t*>(text), bytes / sizeof(wchar_t)};
}

// A reparse point that stands for another name (a symbolic link, a junction) is an entry
// of its own and never followed. Other reparse points (cloud placeholders, deduplicated
// files) are the file or directory itself. An unknown tag counts as a link: that never
// walks anywhere it should not.
bool IsLink(ULONG attributes, ULONG reparse_tag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (reparse_tag == 0 || IsReparseTagNameSurrogate(reparse_tag));
}

// Opens `name` inside the directory open as `parent` (or, with no parent, the NT path `name`).
// Sets `*out_of_resources`, when given, to whether a failure may pass.
bool OpenRelative(HANDLE parent, const std::wstring& name, ACCESS_MASK access, ULONG options,
                  UniqueHandle* out, bool* out_of_resources = nullptr) {
  if (out_of_resources != nullptr) *out_of_resources = false;
  if (name.size() * sizeof(wchar_t) > 0xFFFE) return false;
  UNICODE_STRING object_name;
  object_name.Buffer = const_cast<wchar_t*>(name.c_str());
  object_name.Length = object_name.MaximumLength =
      static_cast<USHORT>(name.size() * sizeof(wchar_t));
  OBJECT_ATTRIBUTES object;
  InitializeObjectAttributes(&object, &object_name, OBJ_CASE_INSENSITIVE, parent, nullptr);
  IO_STATUS_BLOCK io{};
  const NTSTATUS status =
      Nt().create_file(out->Out(), access, &object, &io, nullptr, 0, kShareAll, FILE_OPEN,
                       options | FILE_OPEN_FOR_BACKUP_INTENT, nullptr, 0);
  if (out_of_resources != nullptr) *out_of_resources = OutOfResources(status);
  return NT_SUCCESS(status) && out->Valid();
}

constexpr ACCESS_MASK kListAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

// Opens the directory at `dir_path` by its whole path, following links on the way as any
// program would: outside a walk, and for the walked directory itself.
UniqueHandle OpenDirectoryByPath(const std::string& dir_path, bool* out_of_resources) {
  UniqueHandle dir;
  const HANDLE opened = CreateFileW(Win32LongPath(dir_path).c_str(), kListAccess, kShareAll,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened != INVALID_HANDLE_VALUE) {
    *dir.Out() = opened;
  } else {
    *out_of_resources = OutOfResourcesError(GetLastError());
  }
  return dir;
}

// Opens the directory `name` inside `parent` without following a reparse point; refused when
// it is a link, or not the directory whose file id the parent's search gave (`expected_id`,
// 0 when not known). The handle's attributes show a link when the system opened the link
// itself. Some systems open a link's target even so (Wine, for a host's symbolic link); the
// target's file id is another one.
UniqueHandle OpenChildDirectory(HANDLE parent, const std::wstring& name, LONGLONG expected_id,
                                bool* out_of_resources) {
  UniqueHandle dir;
  if (!OpenRelative(parent, name, kListAccess,
                    FILE_OPEN_REPARSE_POINT | FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT,
                    &dir, out_of_resources)) {
    return {};
  }
  FILE_ATTRIBUTE_TAG_INFORMATION opened{};
  IO_STATUS_BLOCK io{};
  if (!NT_SUCCESS(Nt().query_information_file(dir.Get(), &io, &opened, sizeof opened,
                                              FileAttributeTagInformation)) ||
      IsLink(opened.FileAttributes, opened.ReparseTag)) {
    return {};
  }
  if (expected_id != 0) {
    FILE_INTERNAL_INFORMATION id{};
    if (!NT_SUCCESS(
            Nt().query_information_file(dir.Get(), &io, &id, sizeof id, FileInternalInformation)) ||
        (id.IndexNumber.QuadPart != 0 && id.IndexNumber.QuadPart != expected_id)) {
      return {};
    }
  }
  return dir;
}

// The length of what the link `name` inside `dir` leads to; none for a directory or when
// the link leads nowhere.
std::optional<std::int64_t> LengthThroughLink(HANDLE dir, const std::wstring& name) {
  UniqueHandle file;
  if (!OpenRelative(dir, name, FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SYNCHRONOUS_IO_NONALERT,
                    &file)) {
    return std::nullopt;
  }
  FILE_STANDARD_INFORMATION info{};
  IO_STATUS_BLOCK io{};
  if (!NT_SUCCESS(Nt().query_information_file(file.Get(), &io, &info, sizeof info,
                                              FileStandardInformation)) ||
      info.Directory) {
    return std::nullopt;
  }
  return info.EndOfFile.QuadPart;
}

// The file id of an entry, where the information class gives one; 0 (not known) elsewhere.
LONGLONG FileIdOf(const FILE_ID_FULL_DIR_INFORMATION& info) { return info.FileId.QuadPart; }
LONGLONG FileIdOf(const FILE_FULL_DIR_INFORMATION&) { return 0; }

// Reads every entry of the directory open as `dir` into `entries`, and the ids of its
// subdirectories into `subdirectories`, with the information class `kind` whose records are
// `Info`. With `take_part`, gives `entries` to it whenever they reach `part_entries` and at
// the end, each time starting anew. Gives nothing unless the first read worked; sets
// `*refused` when the file system refused `kind` at the first read.
template <typename Info>
SearchResult ReadEntriesAs(FILE_INFORMATION_CLASS kind, HANDLE dir, bool with_lengths,
                           std::size_t part_entries, DirectoryEntries* entries,
                           SubdirectoryIds* subdirectories,
                           const std::function<void(const DirectoryEntries&)>* take_part,
                           bool* refused) {
  // ULONGLONG, so that every record in it is aligned as the system writes it.
  const std::unique_ptr<ULONGLONG[]> buffer(new ULONGLONG[kReadBytes / sizeof(ULONGLONG)]);
  std::string name;
  std::wstring link_name;
  for (bool first = true;; first = false) {
    IO_STATUS_BLOCK io{};
    const NTSTATUS status = Nt().query_directory_file(
        dir, nullptr, nullptr, nullptr, &io, buffer.get(), kReadBytes, kind, FALSE, nullptr, first);
    // Whether the entries ended or the read failed, the search is over: reading on after a
    // failure could give the same entries again.
    if (status == kNoMoreFiles || !NT_SUCCESS(status) || io.Information == 0) {
      if (first && status != kNoMoreFiles) {
        *refused = RefusesInformationClass(status);
        return OutOfResources(status) ? SearchResult::kTryAgain : SearchResult::kNotSearchable;
      }
      if (take_part != nullptr && !entries->Empty()) (*take_part)(*entries);
      return SearchResult::kListed;
    }

    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.get());
    for (std::size_t offset = 0;;) {
      const auto* info = reinterpret_cast<const Info*>(bytes + offset);
      const std::u16string_view units = Units(info->FileName, info->FileNameLength);
      name.clear();
      AppendWtf8(name, units);
      const ULONG attributes = info->FileAttributes;
      // For a reparse point, EaSize holds its tag.
      const ULONG tag = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? info->EaSize : 0;
      const bool link = IsLink(attributes, tag);
      const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      std::optional<std::int64_t> length;
      if (with_lengths && !directory) {
        if (link) {
          link_name.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
          length = LengthThroughLink(dir, link_name);
        } else {
          length = info->EndOfFile.QuadPart;
        }
      }
      if (directory && !link && name != "." && name != "..") {
        subdirectories->Add(name, FileIdOf(*info));
      }
      entries->Add(name, link ? attributes & ~kDirectoryAttribute : attributes, length);
      if (take_part != nullptr && entries->Count() >= part_entries) {
        (*take_part)(*entries);
        entries->Clear();
      }
      if (info->NextEntryOffset == 0) break;
      offset += info->NextEntryOffset;
    }
  }
}

// Reads the directory as ReadEntriesAs does, with the entries' file ids where the file system
// gives them. One that refuses them is read without, and then without for the rest of the
// walk (`*without_ids` set): its subdirectories are opened with no check of their ids.
SearchResult ReadEntries(HANDLE dir, bool with_lengths, std::size_t part_entries,
                         DirectoryEntries* entries, SubdirectoryIds* subdirectories,
                         const std::function<void(const DirectoryEntries&)>* take_part,
                         std::atomic<bool>* without_ids) {
  if (!without_ids->load(std::memory_order_relaxed)) {
    bool refused = false;
    const SearchResult result = ReadEntriesAs<FILE_ID_FULL_DIR_INFORMATION>(
        FileIdFullDirectoryInformation, dir, with_lengths, part_entries, entries, subdirectories,
        take_part, &refused);
    if (!refused) return result;
    without_ids->store(true, std::memory_order_relaxed);
  }
  bool refused = false;
  return ReadEntriesAs<FILE_FULL_DIR_INFORMATION>(FileFullDirectoryInformation, dir, with_lengths,
                                                  part_entries, entries, subdirectories,
                                                  take_part, &refused);
}

// Splits the part of a path below the walked directory into its components.
std::vector<std::string_view> Components(std::string_view rel) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  while (start < rel.size()) {
    std::size_t end = rel.find('\\', start);
    if (end == std::string_view::npos) end = rel.size();
    if (end > start) components.push_back(rel.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

}  // namespace

// The directories of a walk held open as the parents of directories still to be searched.
struct Win32FileSystem::Walk {
  // Bounds the handles a wide walk holds (set for each walk from its budget); a directory whose
  // parent is not held is reached from the nearest one that is, one component at a time.
  std::size_t max_held = 0;

  struct Held {
    SharedHandle handle;
    SubdirectoryIds subdirectories_to_come;
  };

  std::string root;  // ends in '\'; empty outside a walk
  // Set once the file system refused to give file ids, for the rest of the walk.
  std::atomic<bool> without_ids{false};
  bool ask_ids = true;
  std::mutex mutex;
  std::unordered_map<std::string, Held> held;  // by path, ending in '\'

  // The handle of the held directory `path`, if any. With a `child`, that subdirectory counts
  // as opened: its id as the search of `path` gave it goes to `child_id`, and the directory
  // is let go of after its last subdirectory.
  SharedHandle Find(const std::string& path, std::string_view child = {},
                    LONGLONG* child_id = nullptr) {
    std::lock_guard lock(mutex);
    const auto found = held.find(path);
    if (found == held.end()) return nullptr;
    SharedHandle handle = found->second.handle;
    if (child_id != nullptr) {
      SubdirectoryIds& to_come = found->second.subdirectories_to_come;
      if (const std::optional<std::int64_t> id = to_come.Take(child)) *child_id = *id;
      if (to_come.AllTaken()) held.erase(found);
    }
    return handle;
  }

  void Hold(const std::string& path, SharedHandle handle, SubdirectoryIds subdirectories) {
    std::lock_guard lock(mutex);
    if (held.size() < max_held) {
      held.try_emplace(path, Held{std::move(handle), std::move(subdirectories)});
    }
  }

  bool Below(const std::string& dir_path) const {
    return !root.empty() && dir_path.size() > root.size() &&
           dir_path.compare(0, root.size(), root) == 0;
  }

  // Opens `dir_path` for its search: from its parent's handle, without following a link at
  // any step, when it lies below the walked directory; else by its path. Sets
  // `*out_of_resources` to whether a failure may pass.
  SharedHandle Open(const std::string& dir_path, bool* out_of_resources) {
    *out_of_resources = false;
    const std::vector<std::string_view> components =
        Below(dir_path) ? Components(std::string_view(dir_path).substr(root.size()))
                        : std::vector<std::string_view>{};
    if (components.empty()) {
      return std::make_shared<UniqueHandle>(OpenDirectoryByPath(dir_path, out_of_resources));
    }

    // The path of the first `count` components, ending in '\'.
    const auto path_of = [&](std::size_t count) {
      if (count == 0) return root;
      const std::string_view last = components[count - 1];
      return dir_path.substr(
          0, static_cast<std::size_t>(last.data() - dir_path.data()) + last.size() + 1);
    };
    // The nearest held ancestor: nearly always the parent itself.
    std::size_t next = components.size() - 1;  // the component opened next
    LONGLONG expected_id = 0;
    SharedHandle parent = Find(path_of(next), components[next], &expected_id);
    while (parent == nullptr && next > 0) parent = Find(path_of(--next));
    if (parent == nullptr) {
      parent = std::make_shared<UniqueHandle>(OpenDirectoryByPath(root, out_of_resources));
    }

    for (; next < components.size() && parent->Valid(); ++next) {
      const bool last = next + 1 == components.size();
      parent = std::make_shared<UniqueHandle>(
          OpenChildDirectory(parent->Get(), WideFromEnginePath(components[next]),
                             last ? expected_id : 0, out_of_resources));
    }
    return parent;
  }
};

Win32FileSystem::Win32FileSystem(bool file_ids) : walk_(std::make_unique<Walk>()) {
  walk_->ask_ids = file_ids;
  walk_->without_ids = !file_ids;
}

Win32FileSystem::~Win32FileSystem() = default;

void Win32FileSystem::BeginWalk(const std::string& root) {
  EndWalk();
  walk_->root = root;
  if (!walk_->root.empty() && walk_->root.back() != '\\') walk_->root += '\\';
  walk_->max_held = WalkDescriptorBudget().held_directories;
  walk_->without_ids = !walk_->ask_ids;
}

void Win32FileSystem::EndWalk() {
  std::lock_guard lock(walk_->mutex);
  walk_->held.clear();
  walk_->root.clear();
}

SearchResult Win32FileSystem::SearchDirectory(const std::string& dir_path, bool with_lengths,
                                              DirectoryEntries* entries) {
  return Search(dir_path, with_lengths, 0, entries, nullptr);
}

SearchResult Win32FileSystem::SearchDirectoryInParts(
    const std::string& dir_path, bool with_lengths, std::size_t part_entries,
    DirectoryEntries* part, const std::function<void(const DirectoryEntries&)>& take_part) {
  return Search(dir_path, with_lengths, part_entries, part, &take_part);
}

SearchResult Win32FileSystem::Search(const std::string& dir_path, bool with_lengths,
                                     std::size_t part_entries, DirectoryEntries* entries,
                                     const std::function<void(const DirectoryEntries&)>* take_part) {
  entries->Clear();
  bool out_of_resources = false;
  SharedHandle dir = walk_->Open(dir_path, &out_of_resources);
  if (!dir->Valid()) {
    return out_of_resources ? SearchResult::kTryAgain : SearchResult::kNotSearchable;
  }
  SubdirectoryIds subdirectories;
  const SearchResult read = ReadEntries(dir->Get(), with_lengths, part_entries, entries,
                                        &subdirectories, take_part, &walk_->without_ids);
  if (read != SearchResult::kListed) {
    entries->Clear();
    return read;
  }
  if (!subdirectories.Empty() && (dir_path == walk_->root || walk_->Below(dir_path))) {
    subdirectories.Sort();
    walk_->Hold(dir_path, std::move(dir), std::move(subdirectories));
  }
  return SearchResult::kListed;
}

char16_t* Win32FileSystem::WriteDisplayText(char16_t* out, std::string_view path) const {
  return WriteWtf8DisplayText(out, path);
}

bool Win32FileSystem::ReadSubfolders(const std::string& dir_path,
                                     std::vector<std::string>* names) {
  names->clear();
  // The long form reaches folders deeper than MAX_PATH, as the listing itself does.
  std::wstring pattern = Win32LongPath(dir_path);
  if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data;
  const UniqueFindHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                                 FindExSearchLimitToDirectories, nullptr,
                                                 FIND_FIRST_EX_LARGE_FETCH));
  if (!search.Valid()) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const std::wstring_view name = data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") {
      names->push_back(EnginePathFromWide(name));
    }
  } while (FindNextFileW(search.get(), &data));
  return true;
}

std::unique_ptr<FileSystem> NewNativeFileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace ledgerly
