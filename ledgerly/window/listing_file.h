// File > Save Listing As: the whole listing written as a file, as UTF-8 with the platform's
// line end, through a FileReplacement, so that a file already there is either replaced whole
// or left exactly as it was; the name the save dialog offers; what the window says when a
// save fails.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "drive_items.h"

namespace ledgerly {

enum class LineEnd { kLf, kCrLf };

// Why a save failed, in the words the window uses on every platform.
enum class SaveError {
  kNone,
  kNoMemory,
  kDiskFull,
  kTooLarge,      // larger than the file system or a limit allows
  kNoPermission,
  kReadOnlyFile,  // the file there may not be written
  kReadOnlyDisk,
  kIsFolder,      // a folder has the target's name
  kNoFolder,      // the folder the file goes in is not there
  kInUse,         // another program holds the file
  kOther,
};

// A new file beside the target, written in pieces and then put in the target's place in one
// step. One that is not committed goes away with its object, and the target is left as it
// was. Paths are in the front end's units. NewFileReplacement gives this system's
// (replace_file_posix.cpp, win32/replace_file_win32.cpp).
class FileReplacement {
 public:
  virtual ~FileReplacement() = default;
  virtual SaveError Begin(const std::u16string& target) = 0;
  virtual SaveError Write(std::string_view bytes) = 0;
  // The bytes reach the disk, then take the target's place.
  virtual SaveError Commit() = 0;
  // The system's own code for the last failure, for a kOther.
  virtual unsigned long last_system_error() const = 0;
};

std::unique_ptr<FileReplacement> NewFileReplacement();

// `listing` (lines ending in CR LF) as UTF-8 with `line_end`.
std::string ListingFileBytes(std::u16string_view listing, LineEnd line_end);

// Saves `listing` to `target` through `file`, turned into bytes a piece at a time, so that a
// large listing is never held twice whole.
SaveError SaveListing(FileReplacement& file, const std::u16string& target,
                      std::u16string_view listing, LineEnd line_end);

// The name the save dialog offers for a listing of `folder` (a path as text): the folder's
// name with ".txt", "C.txt" for the root of drive C:, "Listing.txt" for "/".
std::u16string ListingFileName(const std::u16string& folder, PathStyle style);

// The message box's text when saving to `shown_path` failed with `error`.
std::u16string SaveFailureText(SaveError error, const std::u16string& shown_path,
                               unsigned long system_error);

inline constexpr char16_t kSaveDialogTitle[] = u"Save Listing As";
inline constexpr char16_t kTextFilesFilter[] = u"Text files";
inline constexpr char16_t kAllFilesFilter[] = u"All files";

}  // namespace ledgerly
