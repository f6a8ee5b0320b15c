/*
 * Turns the CR LF listing into UTF-8 file bytes and saves them through FileReplacement in bounded
 * pieces. It also builds the save dialog's default name and the failure message. SaveListing calls
 * Begin, then Write for each piece, then Commit, and returns the first error without calling any
 * later step. A bad_alloc while building a piece becomes kNoMemory.
 */
#include "listing_file.h"

#include <algorithm>
#include <new>

#include "utf8_output.h"

namespace ledgerly {
namespace {

// Units turned into bytes at a time: a few hundred kilobytes however long the listing.
constexpr std::size_t kPieceUnits = 1 << 16;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Appends `piece` as UTF-8 with `line_end` to `out`.
void AppendBytes(std::string& out, std::u16string_view piece, LineEnd line_end) {
  const std::size_t start = out.size();
  // Sizes for the UTF-8 worst case: one UTF-16 unit gives at most 3 bytes, and a surrogate pair
  // gives 4 bytes for 2 units.
  out.resize(start + 3 * piece.size());
  char* end = WriteUtf8(out.data() + start, piece);
  if (line_end == LineEnd::kLf) {
    // In UTF-8 a CR byte is a CR character; each one before an LF goes.
    char* kept = out.data() + start;
    for (char* at = out.data() + start; at != end; ++at) {
      // Compacts in place: each CR directly before an LF is skipped, while a lone CR is kept.
      if (*at == '\r' && at + 1 != end && at[1] == '\n') continue;
      *kept++ = *at;
    }
    end = kept;
  }
  // Trims to the bytes actually written.
  out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace

std::string ListingFileBytes(std::u16string_view listing, LineEnd line_end) {
  std::string bytes;
  AppendBytes(bytes, listing, line_end);
  return bytes;
}

SaveError SaveListing(FileReplacement& file, const std::u16string& target,
                      std::u16string_view listing, LineEnd line_end) {
  try {
    if (const SaveError error = file.Begin(target); error != SaveError::kNone) return error;
    std::string bytes;
    while (!listing.empty()) {
      // Only a piece that is not the last is shortened. For example, if the unit at index 65,535
      // is a CR, the piece ends at 65,535 units and the CR LF goes into the next piece.
      std::size_t units = std::min(listing.size(), kPieceUnits);
      // A piece never parts a surrogate pair or a CR LF.
      if (units < listing.size() && (IsHighSurrogate(listing[units - 1]) || listing[units - 1] == u'\r')) {
        --units;
      }
      // One buffer is reused, so at most one piece's bytes are held besides the listing.
      bytes.clear();
      AppendBytes(bytes, listing.substr(0, units), line_end);
      if (const SaveError error = file.Write(bytes); error != SaveError::kNone) return error;
      listing.remove_prefix(units);
    }
    return file.Commit();
  } catch (const std::bad_alloc&) {
    return SaveError::kNoMemory;
  }
}

std::u16string ListingFileName(const std::u16string& folder, PathStyle style) {
  std::u16string name = folder;
  while (!name.empty() && (name.back() == style.separator || name.back() == u'/')) name.pop_back();
  // Windows paths split on either slash, POSIX paths only on '/'.
  const std::size_t last = name.find_last_of(style.separator == u'\\' ? u"\\/" : u"/");
  if (last != std::u16string::npos) name.erase(0, last + 1);
  if (!name.empty() && name.back() == u':') name.pop_back();  // "C:" of "C:\"
  // An empty name, as left by "/" or "", falls back to Listing.
  if (name.empty()) name = u"Listing";
  return name + u".txt";
}

std::u16string SaveFailureText(SaveError error, const std::u16string& shown_path,
                               unsigned long system_error) {
  std::u16string why;
  switch (error) {
    case SaveError::kNone:
      return {};
    case SaveError::kNoMemory:
      why = u"There is not enough memory to write it.";
      break;
    case SaveError::kDiskFull:
      why = u"There is not enough space on the disk.";
      break;
    case SaveError::kTooLarge:
      why = u"The file would be larger than the disk or the system allows.";
      break;
    case SaveError::kNoPermission:
      why = u"You have no permission to write there.";
      break;
    case SaveError::kReadOnlyFile:
      why = u"The file there is read-only.";
      break;
    case SaveError::kReadOnlyDisk:
      why = u"The disk is read-only.";
      break;
    case SaveError::kIsFolder:
      why = u"A folder has that name.";
      break;
    case SaveError::kNoFolder:
      why = u"The folder is not there.";
      break;
    case SaveError::kInUse:
      why = u"Another program is using the file.";
      break;
    case SaveError::kOther: {
      std::u16string code;
      // Decimal digits are ASCII, so each char widens to the same char16_t.
      for (const char digit : std::to_string(system_error)) code.push_back(digit);
      why = u"The system reported error " + code + u".";
      break;
    }
  }
  return u"The listing could not be saved as \"" + shown_path + u"\".\n\n" + why +
         u"\n\nA file that was there is left as it was.";
}

}  // namespace ledgerly
