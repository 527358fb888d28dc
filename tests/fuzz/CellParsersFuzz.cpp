// The cell parsers of the data tables (ParseObject and its siblings) over hostile cell text.
//
// Checked: no parser crashes or reads out of range; a failure gives a reason; a nested list that
// parsed is written back to a text that parses to the same list.

#include "FuzzSupport.h"
#include "game/data/DataTableExtension.h"

namespace {

using Velmora::DataTableExtension;

template <typename Parse>
void ExpectReasonOnFailure(Parse parse, std::string_view text) {
  std::string reason;
  auto parsed = parse(text, &reason);
  if (!parsed) FUZZ_CHECK(!reason.empty(), "a failed parse gave no reason");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;
  const std::string_view text = vengine::fuzz::AsText(data, size);

  std::string reason;
  if (auto list = DataTableExtension::ParseObject(text, &reason)) {
    const std::string written = list->ToText();
    std::string again;
    auto reparsed = DataTableExtension::ParseObject(written, &again);
    FUZZ_CHECK(reparsed.has_value(), again);
    FUZZ_CHECK(*reparsed == *list, "ToText does not parse back to the same list: " + written);
  } else {
    FUZZ_CHECK(!reason.empty());
  }

  ExpectReasonOnFailure(DataTableExtension::ParseIntArray, text);
  ExpectReasonOnFailure(DataTableExtension::ParseFloatArray, text);
  ExpectReasonOnFailure(DataTableExtension::ParseDoubleArray, text);
  ExpectReasonOnFailure(DataTableExtension::ParseStringArray, text);
  ExpectReasonOnFailure(DataTableExtension::ParseVector2, text);
  ExpectReasonOnFailure(DataTableExtension::ParseVector3, text);
  ExpectReasonOnFailure(DataTableExtension::ParseVector4, text);
  ExpectReasonOnFailure(DataTableExtension::ParseQuaternion, text);
  ExpectReasonOnFailure(DataTableExtension::ParseRect, text);
  ExpectReasonOnFailure(DataTableExtension::ParseColor, text);
  ExpectReasonOnFailure(DataTableExtension::ParseColor32, text);
  ExpectReasonOnFailure(DataTableExtension::ParseUShort2DArray, text);
  return 0;
}
