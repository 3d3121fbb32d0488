#include "shell/keyboard_picture_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/fake_platform.h"
#include "tests/support/fake_shell.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using testing::WriteFile;

// Dragged by the picture, the window follows the pointer, keeping the point it was taken by.
TEST(Form5Placement, DraggingMovesTheWindowWithThePointer) {
  testing::FakePlatform platform;
  testing::FakeKeyboardWindow window;
  TForm5 form5(platform, window);
  form5.TntFormCreate();   // 647 x 180 at (636, 8) on the 1920-pixel screen
  form5.DragTo(900, 900);  // no drag yet: nothing moves
  EXPECT_EQ(form5.Left, 636);
  form5.StartDrag(700, 50);
  form5.DragTo(750, 90);
  EXPECT_EQ(window.bounds, (std::vector<int>{686, 48, 647, 180}));
  form5.EndDrag();
  form5.DragTo(0, 0);
  EXPECT_EQ(form5.Left, 686);
}

TEST(Form5Placement, WiderThanTheScreenGoesNegativeTowardZero) {
  testing::ScratchFolder folder;
  WriteFile(folder / "Display/wide.bmp", "bmp");
  testing::FakePlatform platform;
  platform.SetScreen(1024, 768);
  testing::FakeKeyboardWindow window;
  window.picture_size = {1031, 200};
  TForm5 form5(platform, window);
  form5.keyitup(folder.path(), u"wide.bmp");
  EXPECT_EQ(form5.Left, -3);
  form5.keyitup(folder.path(), u"missing.jpg");  // nothing happens
  EXPECT_EQ(form5.Width, 1031);
  WriteFile(folder / "Display/odd.xyz", "?");
  EXPECT_THROW(form5.keyitup(folder.path(), u"odd.xyz"), std::runtime_error);
}

}  // namespace
}  // namespace kavolt
