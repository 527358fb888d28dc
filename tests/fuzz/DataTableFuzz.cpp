// One data table of one row class read from hostile input, in its text form or its binary form
// (VELMORA_FUZZ_ROW names the row class, VELMORA_FUZZ_ROW_HEADER its header, VELMORA_FUZZ_BINARY
// picks the form; cmake/fuzz.cmake builds one target per row class and form).
//
// Checked on every input: the parser returns (no crash, no read out of range, no undefined
// behaviour); a failure names its reason and leaves the table empty (all-or-nothing); a success
// writes a binary form that reads back to the same rows and the same bytes.

#include VELMORA_FUZZ_ROW_HEADER

#include "FuzzSupport.h"
#include "engine/framework/datatable/DataTable.h"

using Row = VELMORA_FUZZ_ROW;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;

  vengine::DataTable<Row> table;
#if VELMORA_FUZZ_BINARY
  vengine::ParseResult result = table.ParseBytes({data, size});
#else
  vengine::ParseResult result = table.ParseText(vengine::fuzz::AsText(data, size));
#endif
  if (!result) {
    FUZZ_CHECK(!result.Error().Reason.empty());
    FUZZ_CHECK(!result.Message().empty());
    FUZZ_CHECK(table.Count() == 0, "a failed parse left rows in the table");
    return 0;
  }

  const std::vector<std::uint8_t> bytes = table.ToBytes();
  vengine::DataTable<Row> again;
  vengine::ParseResult reread = again.ParseBytes(bytes);
  FUZZ_CHECK(reread.Ok(), reread.Message());
  FUZZ_CHECK(again.Count() == table.Count());
  FUZZ_CHECK(again.ToBytes() == bytes, "the binary form does not read back to the same bytes");
  for (const Row& row : table.GetAllDataRows()) FUZZ_CHECK(again.HasDataRow(row.Id()));
  return 0;
}
