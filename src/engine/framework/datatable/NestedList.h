#pragma once
// A nested list of strings written with braces and commas, e.g. "{a,b,{c,d}}".
//
// Scan: keep a start index s and a position i (both 0 at first).
//   ','  append text[s, i) if non-empty; s = i = i + 1.
//   '{'  parse a sub-list starting at i + 1 (it returns with s just past its '}'); append it.
//   '}'  append text[s, i) if non-empty; s = i + 1; the sub-list ends.
//   else i = i + 1.
// So "{a,b,{c,d}}" is a list holding one element, the list [a, b, [c, d]]; "" is an empty list;
// top-level strings must be closed by ',' ("a,b," is [a, b]).
// Malformed (the parse fails, never reads out of range): a run of characters left open at
// the end of the text, a '{' without its '}', a '}' without its '{', or nesting deeper than
// MaxDepth.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vengine {

struct NestedList {
  using Item = std::variant<std::string, NestedList>;
  std::vector<Item> Items;

  static constexpr int MaxDepth = 64;

  /// Parses `text` into `out`; on failure returns false with a reason and leaves `out` untouched.
  static bool Parse(std::string_view text, NestedList& out, std::string& reason);
  /// A text that Parse turns back into this list (strings must not hold ',', '{' or '}').
  std::string ToText() const;

  bool operator==(const NestedList& other) const;
};

}  // namespace vengine
