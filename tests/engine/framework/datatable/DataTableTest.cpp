/*
 * Drives one table type through its text and binary parsers and compares the rows, the serialized
 * bytes and the error details that come out. The column list of the shared row type fixes the cell
 * order in text and the field order in a binary record. Binary tests first parse text and call
 * ToBytes to get valid records, then damage or extend those bytes. Each test builds its own
 * tables, so the tests share just the row type and the sample text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/datatable/DataRowSchema.h"
#include "engine/framework/datatable/DataTable.h"

namespace vengine {
namespace {

// A row with one column of every type.
class TestRow : public SchemaDataRow<TestRow> {
 public:
  static std::string_view RowTypeName() { return "DRTestConfig"; }
  // Built on the first call and then returned by reference. The order here gives the column
  // indexes the error tests expect, from Id 0 to Tree 5, so moving an entry changes those numbers
  // along with both formats.
  static const DataRowSchema<TestRow>& Schema() {
    static const DataRowSchema<TestRow> schema{
        DataColumn("Id", &TestRow::_id),
        DataColumn("Name", &TestRow::_name),
        DataColumn("Weight", &TestRow::_weight),
        DataColumn("Counts", &TestRow::_counts),
        DataColumn("Sizes", &TestRow::_sizes),
        NestedColumn("Tree", &TestRow::_tree, &TestRow::_treeText),
    };
    return schema;
  }
  const std::string& Name() const { return _name; }
  float Weight() const { return _weight; }
  const std::vector<std::int32_t>& Counts() const { return _counts; }
  const std::vector<float>& Sizes() const { return _sizes; }
  const NestedList& Tree() const { return _tree; }
  // Compares the raw tree text too, so the whole-row comparisons below fail if a parser fills the
  // nested list but not its text.
  bool operator==(const TestRow&) const = default;

 private:
  std::int32_t _id = 0;
  std::string _name;
  float _weight = 0;
  std::vector<std::int32_t> _counts;
  std::vector<float> _sizes;
  NestedList _tree;
  std::string _treeText;
};

using Bytes = std::vector<std::uint8_t>;

// The ids run 3, 1, 7 so that file order can be told from sorted order. Row 3 fills all six cells,
// row 1 leaves the three list cells empty and writes -20 as -2e1, and row 7 has doubled quotes, a
// leading plus and a fraction without a leading digit.
constexpr std::string_view kGoodText =
    "# Id\tName\tWeight\tCounts\tSizes\tTree\n"
    "3\t\"Jeep\"\t1.5\t1,2\t1.5,2\t{a,{b}}\n"
    "1\tBuggy\t-2e1\t\t\t\n"
    "# trailing comment\n"
    "7\t\"\"quoted\"\"\t+0.25\t-5\t.5\ta,\n";

TEST(DataTableTest, TextRowsParseInFileOrderWithQuotesTrimmed) {
  DataTable<TestRow> table;
  const auto result = table.ParseText(kGoodText);
  ASSERT_TRUE(result) << result.Message();
  ASSERT_EQ(table.Count(), 3u);
  const auto& rows = table.GetAllDataRows();
  EXPECT_EQ(rows[0].Id(), 3);
  EXPECT_EQ(rows[1].Id(), 1);
  EXPECT_EQ(rows[2].Id(), 7);

  const TestRow* jeep = table.GetDataRow(3);
  // Stops the test on a missing row, because the checks below dereference the pointer.
  ASSERT_NE(jeep, nullptr);
  EXPECT_EQ(jeep->Name(), "Jeep");
  EXPECT_EQ(jeep->Weight(), 1.5f);
  EXPECT_EQ(jeep->Counts(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(jeep->Sizes(), (std::vector<float>{1.5f, 2.0f}));
  // {a,{b}} is one braced group, so the top level holds a single item and both a and {b} lie
  // inside it.
  ASSERT_EQ(jeep->Tree().Items.size(), 1u);

  const TestRow* buggy = table.GetDataRow(1);
  EXPECT_EQ(buggy->Weight(), -20.0f);
  // An empty list cell is a valid empty list, whereas an empty Id cell is an error in the
  // malformed cases.
  EXPECT_TRUE(buggy->Counts().empty());
  EXPECT_TRUE(buggy->Sizes().empty());
  EXPECT_TRUE(buggy->Tree().Items.empty());

  EXPECT_EQ(table.GetDataRow(7)->Name(), "quoted");
  EXPECT_EQ(table.GetDataRow(2), nullptr);
  EXPECT_FALSE(table.HasDataRow(2));
  EXPECT_TRUE(table.HasDataRow(7));

  // The weights are 1.5, -20 and 0.25, so the filter drops the middle row and keeps the other two
  // in file order.
  const auto heavy = table.GetDataRows([](const TestRow& r) { return r.Weight() > 0; });
  ASSERT_EQ(heavy.size(), 2u);
  EXPECT_EQ(heavy[0]->Id(), 3);
  EXPECT_EQ(heavy[1]->Id(), 7);
}

TEST(DataTableTest, LineEndingsAndEmptyInput) {
  DataTable<TestRow> table;
  EXPECT_TRUE(table.ParseText("1\ta\t1\t\t\t\r\n2\tb\t2\t\t\t"));  // CRLF, no final newline
  EXPECT_EQ(table.Count(), 2u);
  // Empty input is a success that replaces the two rows with none, not a failure that keeps them.
  EXPECT_TRUE(table.ParseText(""));
  EXPECT_EQ(table.Count(), 0u);
}

TEST(DataTableTest, MalformedTextRowsNameTableLineAndColumn) {
  // Lines count from 1 and include comment lines; columns count from 0, with -1 for an error of
  // the whole line.
  struct Case {
    std::string text;
    int line;
    int column;
    std::string columnName;
    std::string fragment;
  };
  const std::string ok = "1\ta\t1\t\t\t\n";
  // A number must use up its whole cell, so '1.5x' fails, while 2147483648, one past the int32
  // maximum, gets a range message. List elements count from 0: '1,,2' splits into 1, nothing and
  // 2, so element 1 is at fault. A row of five cells is blamed on column 5, and a seventh cell is
  // reported as column 6.
  const std::vector<Case> cases = {
      {ok + "2\tb\tabc\t\t\t\n", 2, 2, "Weight", "'abc' is not a float"},
      {ok + "2\tb\t1.5x\t\t\t\n", 2, 2, "Weight", "'1.5x' is not a float"},
      {ok + "2\tb\t1,5\t\t\t\n", 2, 2, "Weight", "'1,5' is not a float"},
      {ok + "2\tb\t \t\t\t\n", 2, 2, "Weight", "' ' is not a float"},
      {ok + "2\tb\tnan\t\t\t\n", 2, 2, "Weight", "not a float"},
      {ok + "2\tb\t1e999\t\t\t\n", 2, 2, "Weight", "out of range"},
      {ok + "x2\tb\t1\t\t\t\n", 2, 0, "Id", "'x2' is not an int"},
      {ok + "2.5\tb\t1\t\t\t\n", 2, 0, "Id", "'2.5' is not an int"},
      {ok + "2147483648\tb\t1\t\t\t\n", 2, 0, "Id", "out of range"},
      {ok + "\tb\t1\t\t\t\n", 2, 0, "Id", "empty cell"},
      {ok + "2\tb\t1\t1,,2\t\t\n", 2, 3, "Counts", "element 1 of '1,,2'"},
      {ok + "2\tb\t1\t\t1.5,\t\n", 2, 4, "Sizes", "element 1 of '1.5,'"},
      {ok + "2\tb\t1\t\t\t{a\n", 2, 5, "Tree", "'a' at position 1 is not closed"},
      {ok + "2\tb\t1\t\t\t{a,{}\n", 2, 5, "Tree", "'{' at position 0 has no matching '}'"},
      {ok + "2\tb\t1\t\t\ta}\n", 2, 5, "Tree", "no matching '{'"},
      {ok + "2\tb\t1\t\t\n", 2, 5, "Tree", "missing cell"},
      {ok + "2\tb\t1\t\t\t\textra\n", 2, 6, "(extra)", "7 cells"},
      {ok + "\n" + ok, 2, -1, "", "empty line"},
      {ok + "\r\n", 2, -1, "", "empty line"},
      {"# c\n" + ok + "2\tb\t1\t\t\t\n\n", 4, -1, "", "empty line"},
  };
  for (const auto& c : cases) {
    DataTable<TestRow> table;
    const auto result = table.ParseText(c.text);
    ASSERT_FALSE(result) << c.text;
    const ParseError& e = result.Error();
    EXPECT_EQ(e.Table, "DRTestConfig");
    EXPECT_EQ(e.Line, c.line) << c.text;
    EXPECT_EQ(e.ColumnIndex, c.column) << c.text;
    EXPECT_EQ(e.ColumnName, c.columnName) << c.text;
    // Comparing a fragment lets the wording around it change without touching the cases.
    EXPECT_NE(e.Reason.find(c.fragment), std::string::npos) << e.Reason;
    const std::string message = result.Message();
    EXPECT_NE(message.find("DRTestConfig"), std::string::npos) << message;
    EXPECT_NE(message.find("line " + std::to_string(c.line)), std::string::npos) << message;
    if (!c.columnName.empty()) {
      EXPECT_NE(message.find("'" + c.columnName + "'"), std::string::npos) << message;
    }
  }
}

TEST(DataTableTest, DuplicateIdsAreRefusedNamingBothRows) {
  DataTable<TestRow> table("Hard");
  const auto text = table.ParseText("5\ta\t1\t\t\t\n6\tb\t1\t\t\t\n5\tc\t1\t\t\t\n");
  ASSERT_FALSE(text);
  EXPECT_EQ(text.Error().Table, "DRTestConfig/Hard");
  EXPECT_NE(text.Message().find("duplicate id 5: line 1 and line 3"), std::string::npos) << text.Message();

  DataTable<TestRow> source;
  ASSERT_TRUE(source.ParseText("5\ta\t1\t\t\t\n6\tb\t1\t\t\t\n"));
  Bytes bytes = source.ToBytes();
  // A record is its length followed by that many bytes, and a length under 128 takes one byte, so
  // record 0 spans 1 + bytes[0]. It is copied out first because a vector's own range must not be
  // inserted into itself.
  const Bytes first(bytes.begin(), bytes.begin() + 1 + bytes[0]);
  bytes.insert(bytes.end(), first.begin(), first.end());  // record 2 repeats record 0
  const auto binary = table.ParseBytes(bytes);
  ASSERT_FALSE(binary);
  // Records count from 0, so the third record is 2 where the third text line was 3.
  EXPECT_EQ(binary.Error().Record, 2);
  EXPECT_NE(binary.Message().find("duplicate id 5: record 0 and record 2"), std::string::npos) << binary.Message();
  EXPECT_EQ(table.Count(), 0u);
}

TEST(DataTableTest, FailedParseLeavesTheTableUnchanged) {
  DataTable<TestRow> table;
  ASSERT_TRUE(table.ParseText(kGoodText));
  // Has to be a copy: a reference would compare the table with itself below and pass whatever the
  // parse did.
  const auto before = table.GetAllDataRows();
  const auto bytesBefore = table.ToBytes();

  // Row 9 is valid and comes before the bad one, so a parser that stored rows as it went would
  // leave it behind.
  EXPECT_FALSE(table.ParseText("9\tz\t1\t\t\t\n10\tz\tbad\t\t\t\n"));
  EXPECT_EQ(table.GetAllDataRows(), before);
  EXPECT_FALSE(table.HasDataRow(9));

  Bytes truncated = bytesBefore;
  truncated.pop_back();
  EXPECT_FALSE(table.ParseBytes(truncated));
  EXPECT_EQ(table.GetAllDataRows(), before);
  EXPECT_NE(table.GetDataRow(3), nullptr);
}

TEST(DataTableTest, BinaryRoundTripGivesEqualRows) {
  DataTable<TestRow> text;
  ASSERT_TRUE(text.ParseText(kGoodText));
  DataTable<TestRow> binary;
  const Bytes bytes = text.ToBytes();
  const auto result = binary.ParseBytes(bytes);
  ASSERT_TRUE(result) << result.Message();
  EXPECT_EQ(binary.GetAllDataRows(), text.GetAllDataRows());
  EXPECT_EQ(binary.ToBytes(), bytes);

  DataTableBase& base = binary;
  EXPECT_TRUE(base.ParseAsset("Assets/Project/DataTables/Test.bytes", bytes));
  EXPECT_EQ(base.Count(), 3u);
  const std::string_view asText = kGoodText;
  const Bytes textBytes(asText.begin(), asText.end());
  EXPECT_TRUE(base.ParseAsset("Assets/Project/DataTables/Test.txt", textBytes));
  // The same bytes passed under .txt, so the extension picks the parser. This failure keeps the
  // rows of the .txt load, which is why id 7 is still found below.
  EXPECT_FALSE(base.ParseAsset("Assets/Project/DataTables/Test.bytes", textBytes));
  EXPECT_EQ(base.GetDataRowBase(7)->Id(), 7);
}

TEST(DataTableTest, MalformedBinaryRecordsNameRecordOffsetAndColumn) {
  DataTable<TestRow> source;
  ASSERT_TRUE(source.ParseText("1\tab\t1\t4\t\t\n2\tcd\t2\t\t\t\n"));
  const Bytes good = source.ToBytes();
  const std::size_t second = 1 + good[0];  // offset of record 1's length byte

  struct Case {
    std::string what;
    Bytes bytes;
    int record;
    int column;
    std::string fragment;
  };
  std::vector<Case> cases;
  {
    Bytes b(good.begin(), good.end() - 1);  // last record shorter than its length
    cases.push_back({"record past end", b, 1, -1, "runs past the end"});
  }
  {
    Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(second));
    b.insert(b.end(), {0x02, 0x02, 0x02});  // record: Id 2, Name length 2 but no bytes
    cases.push_back({"string cut", b, 1, 1, "string of 2 bytes"});
  }
  {
    Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(second));
    b.insert(b.end(), {0x04, 0x02, 0x00, 0x00, 0x00});  // Id, Name "", Weight needs 4 bytes, 2 left
    cases.push_back({"float cut", b, 1, 2, "needs 4 bytes, 2 left"});
  }
  {
    Bytes b = good;
    // Follows both good records, hence record 2. A 7 bit encoded int32 takes at most five bytes,
    // and here the fifth still has its continuation bit set.
    b.insert(b.end(), {0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
    cases.push_back({"six-byte id", b, 2, 0, "7 bit encoded int is invalid."});
  }
  {
    Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(second));
    // The high bit announces another length byte, but the data ends here.
    b.push_back(0x80);  // record length itself is cut
    cases.push_back({"length cut", b, 1, -1, "record length"});
  }
  {
    BinaryWriter w;
    w.Write7BitEncodedInt(3);
    w.WriteString("x");
    w.WriteFloat(1);
    w.Write7BitEncodedInt(1000000);  // Counts claims a million elements
    Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(second));
    // A single length byte is enough because this short record stays under 128 bytes.
    b.push_back(static_cast<std::uint8_t>(w.Size()));
    b.insert(b.end(), w.Bytes().begin(), w.Bytes().end());
    cases.push_back({"huge count", b, 1, 3, "cannot fit"});
  }
  {
    Bytes b = good;
    // Raising the length and appending a byte together keeps the record inside the data, so its
    // columns parse and the leftover byte is the one thing wrong.
    b[second] = static_cast<std::uint8_t>(b[second] + 1);  // one unused byte at the end of record 1
    b.push_back(0x00);
    cases.push_back({"unused bytes", b, 1, -1, "1 unused bytes"});
  }
  for (const auto& c : cases) {
    DataTable<TestRow> table;
    const auto result = table.ParseBytes(c.bytes);
    ASSERT_FALSE(result) << c.what;
    EXPECT_EQ(result.Error().Record, c.record) << c.what;
    EXPECT_EQ(result.Error().ColumnIndex, c.column) << c.what << ": " << result.Message();
    // Record 0 is intact in each case, so an offset counted from the start of the buffer cannot
    // lie before record 1.
    EXPECT_GE(result.Error().ByteOffset, second) << c.what;
    EXPECT_NE(result.Message().find(c.fragment), std::string::npos) << c.what << ": " << result.Message();
    EXPECT_NE(result.Message().find("record " + std::to_string(c.record) + " at byte"), std::string::npos)
        << result.Message();
  }
}

}  // namespace
}  // namespace vengine
