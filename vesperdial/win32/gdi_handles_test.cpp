/*
 * Checks the handle owners against live GDI objects. A Surface deletes its context and bitmap when
 * it goes, even when the bitmap is missing, and a Selection restores the object it replaced.
 */
#include "gdi_handles.h"

#include <gtest/gtest.h>

namespace vesperdial {
namespace {

HBITMAP SmallBitmap() {
  const HDC screen = GetDC(nullptr);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  // Made from the screen's context, so the bitmap has the display's format rather than a memory
  // context's monochrome one.
  ReleaseDC(nullptr, screen);
  return bitmap;
}

TEST(Surface, SelectsItsBitmapAndReleasesContextAndBitmapWhenItGoes) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = SmallBitmap();
  ASSERT_NE(dc, nullptr);
  ASSERT_NE(bitmap, nullptr);
  {
    const Surface surface(dc, bitmap);
    EXPECT_TRUE(surface.made());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
  }
  // GetObjectType answers 0 for a handle that no longer names an object.
  EXPECT_EQ(GetObjectType(dc), 0u) << "the drawing context was not deleted";
  EXPECT_EQ(GetObjectType(bitmap), 0u) << "the bitmap was not deleted";
}

TEST(Surface, ReleasesTheContextWhoseBitmapCouldNotBeMade) {
  const HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  {
    // With no bitmap, Selection selects nothing, yet the context is still deleted.
    const Surface surface(dc, nullptr);
    EXPECT_FALSE(surface.made());
  }
  EXPECT_EQ(GetObjectType(dc), 0u);
}

TEST(Selection, PutsTheReplacedObjectBackSoTheBitmapCanBeDeleted) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = SmallBitmap();
  const HGDIOBJ original = GetCurrentObject(dc, OBJ_BITMAP);
  {
    const Selection selection(dc, bitmap);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), original);
  // No longer selected anywhere: the bitmap goes at once, while the context still exists.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  DeleteDC(dc);
}

}  // namespace
}  // namespace vesperdial
