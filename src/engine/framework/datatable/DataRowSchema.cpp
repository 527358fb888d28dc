/*
 * Maps each column type to its enumerator's spelling; a value outside the enumerators, such as one
 * cast from 6, falls through to "?".
 */
#include "engine/framework/datatable/DataRowSchema.h"

namespace vengine {

std::string_view ColumnTypeName(ColumnType type) {
  switch (type) {
    case ColumnType::Int: return "Int";
    case ColumnType::Float: return "Float";
    case ColumnType::String: return "String";
    case ColumnType::IntArray: return "IntArray";
    case ColumnType::FloatArray: return "FloatArray";
    case ColumnType::Nested: return "Nested";
  }
  return "?";
}

}  // namespace vengine
