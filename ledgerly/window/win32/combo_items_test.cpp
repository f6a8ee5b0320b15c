/*
 * Checks on a real combo box that item texts come back in order, and that an item the box refuses,
 * or an index past the end, gives an empty text.
 */
#include "combo_items.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace ledgerly {
namespace {

// A box whose second item answers CB_ERR for its text, as one that went meanwhile does.
LRESULT CALLBACK SecondItemGone(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  // Only item 1 is refused, for both its length and its text, so ComboItemText already stops at
  // the length.
  if ((message == CB_GETLBTEXTLEN || message == CB_GETLBTEXT) && w == 1) return CB_ERR;
  return DefSubclassProc(box, message, w, l);
}

TEST(ComboItems, AnItemWithoutATextGivesAnEmptyOne) {
  HWND box = CreateWindowExW(0, L"COMBOBOX", L"", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(box, nullptr);
  for (const wchar_t* item : {L"c:", L"d: [DATA]", L"z:"}) {
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  EXPECT_EQ(ComboItemTexts(box), (std::vector<std::u16string>{u"c:", u"d: [DATA]", u"z:"}));
  // The subclass goes on only after the first check, so that check sees all three texts.
  SetWindowSubclass(box, &SecondItemGone, 0, 0);
  EXPECT_EQ(ComboItemTexts(box), (std::vector<std::u16string>{u"c:", u"", u"z:"}));
  // Index 7 is past the three items, so the box answers CB_ERR.
  EXPECT_EQ(ComboItemText(box, 7), u"");
  RemoveWindowSubclass(box, &SecondItemGone, 0);
  DestroyWindow(box);
}

}  // namespace
}  // namespace ledgerly
