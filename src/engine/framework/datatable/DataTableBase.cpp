/*
 * Builds the label used in errors and sends an asset to the text or binary parser by its name's
 * ending alone.
 */
#include "engine/framework/datatable/DataTableBase.h"

namespace vengine {

std::string DataTableBase::Label() const {
  std::string label(RowTypeName());
  if (!_name.empty()) label += "/" + _name;
  return label;
}

// Case matters: "a.bytes" is binary, "a.BYTES" goes to the text parser.
bool DataTableBase::IsBinaryAsset(std::string_view assetName) { return assetName.ends_with(".bytes"); }

ParseResult DataTableBase::ParseAsset(std::string_view assetName, std::span<const std::uint8_t> data) {
  if (IsBinaryAsset(assetName)) return ParseBytes(data);
  return ParseText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace vengine
