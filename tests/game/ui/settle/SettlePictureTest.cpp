// The settlement pictures folder keeps only the newest pictures and nothing else is touched.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "game/ui/settle/SettlePicture.h"
#include "support/ScratchDir.h"

namespace Velmora::test {
namespace {

TEST(SettlePictureTest, PruneKeepsTheNewestPicturesOnly) {
  const vengine::test::ScratchDir scratch("velmora-settle-pictures-test");
  const std::filesystem::path dir = scratch.Path();
  std::filesystem::create_directories(dir);
  for (int i = 0; i < 25; ++i) {
    std::ofstream(dir / fmt::format("settle-20261223-0800{:02}-000.png", i)) << "x";
  }
  std::ofstream(dir / "holiday.png") << "mine";
  std::ofstream(dir / "settle-notes.txt") << "mine";
  EXPECT_EQ(SettlePicture::Prune(dir, SettlePicture::MaxPictures), 5);
  int pictures = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() == ".png" && e.path().filename().string().rfind("settle-", 0) == 0) ++pictures;
  }
  EXPECT_EQ(pictures, 20);
  EXPECT_FALSE(std::filesystem::exists(dir / "settle-20261223-080004-000.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "settle-20261223-080005-000.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "holiday.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "settle-notes.txt"));
  // New names have the same fixed-width shape, so the order by name is the order by time.
  const std::string name = SettlePicture::NewFileName();
  EXPECT_EQ(name.size(), std::string("settle-20261223-080024-000.png").size());
  EXPECT_EQ(name.rfind("settle-", 0), 0u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Velmora::test
