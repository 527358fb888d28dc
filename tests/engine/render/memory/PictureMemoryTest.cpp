// Its own program: the picture memory goes in before SDL's first allocation, which in the other
// render tests has long happened.
#include "engine/render/PictureMemory.h"

#include <gtest/gtest.h>

#include "engine/render/RenderTestSupport.h"

using namespace vengine;
using namespace vengine::test;

// A zoom over a backdrop makes a copy at every size it holds; once the zoom is over and the
// copies are dropped, their bytes go back (to the kept blocks, then to the system).
TEST(PictureMemoryTest, PicturesOfManySizesGiveTheirBytesBackOnceDropped) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  ASSERT_TRUE(PictureMemory::Installed());
  Renderer& r = platform->renderer();
  r.sprites().Define("test/layer", {512, 256, [](PixelCanvas& c) {
                                      c.FillRoundedRect({0, 96, 512, 160}, 0, Paint::Solid(Hex(0x4A8A3C)));
                                    }, {}});
  const Sprite* layer = r.sprites().Get("test/layer");
  ASSERT_NE(layer, nullptr);
  r.BeginFrame();
  const PictureMemory::Stats before = PictureMemory::Current();
  std::size_t most = 0;
  for (int step = 0; step < 40; ++step) {
    for (int frame = 0; frame < 2; ++frame) {  // each size holds two frames
      r.BeginFrame();
      r.Clear(Color::Black());
      const float w = 700.0f + 8.0f * step;
      r.DrawSprite(*layer, {-10, 100, w, w * 0.5f});
    }
    most = std::max(most, PictureMemory::Current().liveBytes);
  }
  const PictureMemory::Stats zoomed = PictureMemory::Current();
  EXPECT_GT(zoomed.maps + zoomed.reuses, before.maps + before.reuses + 30) << "the copies came from here";
  EXPECT_LE(most, before.liveBytes + static_cast<std::size_t>(Renderer::kPreScaledBudgetPixels) * 4 + (8u << 20));
  for (int frame = 0; frame < 60; ++frame) r.BeginFrame();
  EXPECT_EQ(r.preScaledCount(), 0);
  const PictureMemory::Stats after = PictureMemory::Current();
  EXPECT_LE(after.liveBytes, before.liveBytes + (1u << 20));
  EXPECT_LE(after.idleBytes, PictureMemory::kIdleBytes);
}
