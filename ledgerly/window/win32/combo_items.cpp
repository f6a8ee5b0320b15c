#include "combo_items.h"

#include <algorithm>

#include "wide_text.h"

namespace ledgerly {

std::u16string ComboItemText(HWND combo, int index) {
  // CB_ERR (-1) answers an item that is not there; taken as a length it would ask for the
  // whole address space.
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(text.data()));
  if (copied < 0) return {};
  text.resize(std::min(static_cast<std::size_t>(copied), static_cast<std::size_t>(length)));
  return ToU16(text);
}

std::vector<std::u16string> ComboItemTexts(HWND combo) {
  std::vector<std::u16string> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) items.push_back(ComboItemText(combo, static_cast<int>(i)));
  return items;
}

}  // namespace ledgerly
