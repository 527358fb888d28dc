// The resource package: round trip, and damage found on open or on read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/framework/ResourceComponent.h"
#include "engine/framework/resource/PackageArchive.h"
#include "engine/framework/resource/Sha256.h"

using namespace vengine;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder with a package built from gen and src. The package holds two
// files: MapConfig.bytes from gen and Config.json from src.
class PackageArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes running at the same time from deleting each
    // other's folders.
    _dir = fs::temp_directory_path() / ("velmora-pak-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(_dir);
    fs::create_directories(_dir / "gen" / "DataTables");
    fs::create_directories(_dir / "src" / "DataTables");
    fs::create_directories(_dir / "src" / "Config");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the writer reads the folder.
    std::ofstream(_dir / "gen" / "DataTables" / "MapConfig.bytes", std::ios::binary) << "generated";
    std::ofstream(_dir / "src" / "DataTables" / "MapConfig.bytes", std::ios::binary) << "authored copy";
    std::ofstream(_dir / "src" / "Config" / "Config.json", std::ios::binary) << R"({"a":1})";
    std::ofstream(_dir / "src" / ".hidden", std::ios::binary) << "x";
    PackageWriter writer;
    // The first folder to supply a name wins, so gen has to be added before src or "authored copy"
    // would be packed.
    EXPECT_EQ(writer.AddFolder(_dir / "gen"), 1);
    EXPECT_EQ(writer.AddFolder(_dir / "src"), 1);  // MapConfig already came from gen, .hidden skipped
    std::string error;
    ASSERT_TRUE(writer.Write(_dir / "Velmora.pak", error)) << error;
  }
  void TearDown() override { fs::remove_all(_dir); }

  /// Flips one byte at `offset` from the end (negative) or the start.
  void Flip(std::streamoff offset) {
    // Opening for both reading and writing keeps the existing content; with out alone the file
    // would be emptied.
    std::fstream f(_dir / "Velmora.pak", std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(offset, offset < 0 ? std::ios::end : std::ios::beg);
    // Turns an offset from the end into an absolute position. The read then moves the file
    // position on by one, so the write has to seek back here first.
    const auto at = f.tellg();
    char c = 0;
    f.read(&c, 1);
    f.seekp(at);
    c = static_cast<char>(c ^ 0x01);
    f.write(&c, 1);
  }

  fs::path _dir;
};

}  // namespace

TEST(Sha256Test, KnownDigestAndHashCode) {
  const auto d = Sha256::Of(std::string_view("abc"));
  EXPECT_EQ(Sha256::Hex(d), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The hash code is the first four digest bytes, ba 78 16 bf, taken as a big-endian int32.
  EXPECT_EQ(Sha256::HashCode(d), static_cast<std::int32_t>(0xba7816bfu));
}

TEST_F(PackageArchiveTest, GeneratedAssetsWinAndEveryFileReadsBack) {
  std::string error;
  auto pak = PackageArchive::Open(_dir / "Velmora.pak", error);
  ASSERT_TRUE(pak) << error;
  ASSERT_EQ(pak->Entries().size(), 2u);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(pak->Read("DataTables/MapConfig.bytes", bytes, error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "generated");
  ASSERT_TRUE(pak->Read("Config/Config.json", bytes, error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), R"({"a":1})");
  EXPECT_FALSE(pak->Read(".hidden", bytes, error));
}

TEST_F(PackageArchiveTest, DamagedContentIsRefusedOnReadNamingTheFile) {
  Flip(-1);  // last byte of the last file's data
  std::string error;
  auto pak = PackageArchive::Open(_dir / "Velmora.pak", error);
  // The damage lies in file data, outside the index, so opening succeeds and the hash mismatch
  // shows up on the read.
  ASSERT_TRUE(pak) << error;
  std::vector<std::uint8_t> bytes;
  const auto last = pak->Entries().back()->name;
  EXPECT_FALSE(pak->Read(last, bytes, error));
  EXPECT_NE(error.find(last), std::string::npos) << error;
  EXPECT_NE(error.find("hash"), std::string::npos) << error;
  EXPECT_TRUE(bytes.empty());
}

TEST_F(PackageArchiveTest, DamagedIndexOrHeaderIsRefusedOnOpen) {
  // Offset 0 hits the header, and HeaderSize + 3 lands just behind it, in the index.
  for (std::streamoff at : {std::streamoff(0), std::streamoff(PackageArchive::HeaderSize + 3)}) {
    // Rebuilds the package for each pass; otherwise the second pass would still carry the flip at
    // offset 0 and prove nothing about the index.
    SetUp();
    Flip(at);
    std::string error;
    EXPECT_FALSE(PackageArchive::Open(_dir / "Velmora.pak", error)) << at;
    EXPECT_NE(error.find("Velmora.pak"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(PackageArchive::Open(_dir / "missing.pak", error));
}

TEST_F(PackageArchiveTest, PackageModeReadsAndListsThroughTheLoader) {
  ResourceComponent resources;
  resources.SetResourceMode(ResourceMode::Package);
  resources.SetPackagePath(_dir / "Velmora.pak");
  std::string text, error;
  ASSERT_TRUE(resources.ReadAllText("Assets/Project/DataTables/MapConfig.bytes", text, error)) << error;
  EXPECT_EQ(text, "generated");
  EXPECT_FALSE(resources.ReadAllText("Assets/Project/../Config/Config.json", text, error));
  EXPECT_FALSE(resources.ReadAllText("Assets/Project/Nope.txt", text, error));
  EXPECT_NE(error.find("Nope.txt"), std::string::npos);
  // The folder is given relative to the package root, but the result is a full asset path that
  // ReadAllText accepts.
  EXPECT_EQ(resources.ListAssets("Config"), std::vector<std::string>{"Assets/Project/Config/Config.json"});
}

TEST(ResourceNameTest, OnlyPlainRelativeNamesAreSafe) {
  for (const char* bad : {"", "/etc/passwd", "../up", "a/../../b", "a//b", "./a", "a\\b", "C:x", "a/", "x\n"}) {
    EXPECT_FALSE(IsSafeResourceName(bad)) << bad;
  }
  // Dots inside a segment are fine: "a..b" passes while "../up" fails, so a plain search for ".."
  // would be too strict.
  for (const char* good : {"a", "DataTables/MapConfig.bytes", "Audio/Music/bgm_menu.ogg", "a..b"}) {
    EXPECT_TRUE(IsSafeResourceName(good)) << good;
  }
}
