/*
 * Pins down a binary format by comparing written bytes with literal ones and reading them back.
 * Integers use groups of seven bits, floats take four bytes, and strings carry their length as
 * such an integer in front. A failed read returns false, sets an error text and leaves the
 * position where it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/datatable/BinaryReader.h"
#include "engine/framework/datatable/BinaryWriter.h"

namespace vengine {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(BinaryReaderTest, SevenBitIntsEncodeAndDecodeExactly) {
  struct Case {
    std::int32_t value;
    Bytes bytes;
  };
  // The lowest seven bits come first and the high bit means more follow: 300 is 2 * 128 + 44, so
  // 44 with the high bit gives 0xAC, then 0x02. Negative values are encoded as unsigned 32 bits
  // and take five bytes, the last holding the top four bits.
  const std::vector<Case> cases = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {300, {0xAC, 0x02}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {INT32_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
      {INT32_MIN, {0x80, 0x80, 0x80, 0x80, 0x08}},
  };
  for (const auto& c : cases) {
    BinaryWriter writer;
    writer.Write7BitEncodedInt(c.value);
    EXPECT_EQ(writer.Bytes(), c.bytes) << c.value;

    // Reads the literal bytes, not the writer's output, so an error shared by both sides cannot
    // cancel out.
    BinaryReader reader(c.bytes);
    std::int32_t read = 12345;
    ASSERT_TRUE(reader.Read7BitEncodedInt(read)) << c.value << ": " << reader.Error();
    EXPECT_EQ(read, c.value);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(BinaryReaderTest, SevenBitIntNeedingASixthByteIsRefused) {
  // Four bytes carry 28 bits and the fifth the last 4, so a fifth byte that still asks for more
  // cannot be a 32-bit value.
  const Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
  BinaryReader reader(bytes);
  std::int32_t value = 7;
  EXPECT_FALSE(reader.Read7BitEncodedInt(value));
  EXPECT_EQ(reader.Error(), "7 bit encoded int is invalid.");
  EXPECT_EQ(value, 7);
  EXPECT_EQ(reader.Position(), 0u);
}

TEST(BinaryReaderTest, ReadsPastTheEndFailWithoutMoving) {
  {
    const Bytes bytes = {0x80, 0x80};  // continuation bit set on the last byte
    BinaryReader reader(bytes);
    std::int32_t v = 0;
    EXPECT_FALSE(reader.Read7BitEncodedInt(v));
    EXPECT_NE(reader.Error().find("end of data"), std::string::npos) << reader.Error();
    EXPECT_EQ(reader.Position(), 0u);
  }
  {
    const Bytes bytes = {0x00, 0x00, 0xC0};
    BinaryReader reader(bytes);
    float f = 0;
    EXPECT_FALSE(reader.ReadFloat(f));
    EXPECT_NE(reader.Error().find("needs 4 bytes, 3 left"), std::string::npos) << reader.Error();
  }
  {
    // The length says 5 but two bytes remain. Position 0 shows that the length byte is given back
    // too, and s keeps its old text.
    const Bytes bytes = {0x05, 'a', 'b'};
    BinaryReader reader(bytes);
    std::string s = "keep";
    EXPECT_FALSE(reader.ReadString(s));
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(reader.Position(), 0u);
  }
  {
    const Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};  // length -1
    BinaryReader reader(bytes);
    std::string s;
    EXPECT_FALSE(reader.ReadString(s));
    EXPECT_NE(reader.Error().find("negative"), std::string::npos) << reader.Error();
  }
}

TEST(BinaryReaderTest, FloatsAndStringsUseTheLittleEndianLayout) {
  BinaryWriter writer;
  writer.WriteFloat(1.5f);
  writer.WriteString("abc");
  writer.WriteString("");
  // 1.5f is 0x3FC00000, stored lowest byte first; then length 3 with its letters, and a lone zero
  // for the empty string.
  const Bytes expected = {0x00, 0x00, 0xC0, 0x3F, 0x03, 'a', 'b', 'c', 0x00};
  EXPECT_EQ(writer.Bytes(), expected);

  BinaryReader reader(writer.Bytes());
  float f = 0;
  // b starts non-empty so that reading an empty string must visibly overwrite it.
  std::string a, b = "x";
  ASSERT_TRUE(reader.ReadFloat(f));
  ASSERT_TRUE(reader.ReadString(a));
  ASSERT_TRUE(reader.ReadString(b));
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(b, "");
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace vengine
