/*
 * Turns brace-and-comma text into a tree by recursive descent and writes a tree back as text. The
 * scanner calls itself for each '{' and shares one start index with its caller, so a sub-list
 * tells where it ended by moving that index. Parsing builds a local list that replaces the
 * caller's only on success.
 */
#include "engine/framework/datatable/NestedList.h"

#include <fmt/format.h>

namespace vengine {
namespace {

struct Scanner {
  std::string_view text;
  std::string& reason;

  // Parses items from s until the matching '}' (nested) or the end of the text (top level).
  // On return from a nested list, s is just past its '}'.
  bool ParseList(std::size_t& s, NestedList& list, int depth, bool nested) {
    // Bounds the recursion, so a long run of '{' ends in an error rather than using up the stack.
    if (depth > NestedList::MaxDepth) {
      reason = fmt::format("lists nested deeper than {} levels", NestedList::MaxDepth);
      return false;
    }
    const std::size_t openedAt = s == 0 ? 0 : s - 1;
    std::size_t i = s;
    while (s < text.size()) {
      // Characters from s on are still pending at the end of the text: "a,b" stops here with 'b'
      // at position 2, while "a,b," leaves the loop with s at 4.
      if (i >= text.size()) {
        reason = fmt::format("element '{}' at position {} is not closed by ',' or '}}'", text.substr(s), s);
        return false;
      }
      const char c = text[i];
      if (c == ',') {
        // Nothing is pending when the comma follows a '}' or another comma, so "{a},b," gives two
        // items and no blank one.
        if (i > s) list.Items.emplace_back(std::string(text.substr(s, i - s)));
        ++i;
        s = i;
      } else if (c == '{') {
        s = i + 1;
        NestedList sub;
        if (!ParseList(s, sub, depth + 1, true)) return false;
        list.Items.emplace_back(std::move(sub));
        i = s;
      } else if (c == '}') {
        if (!nested) {
          reason = fmt::format("'}}' at position {} has no matching '{{'", i);
          return false;
        }
        if (i > s) list.Items.emplace_back(std::string(text.substr(s, i - s)));
        s = i + 1;
        return true;
      } else {
        ++i;
      }
    }
    if (nested) {
      reason = fmt::format("'{{' at position {} has no matching '}}'", openedAt);
      return false;
    }
    return true;
  }
};

void AppendText(const NestedList& list, std::string& out, bool topLevel) {
  bool first = true;
  for (const auto& item : list.Items) {
    // Inside braces commas stand between items, but at the top level each string is closed by its
    // own: a list of a and the sub-list b, c gives "a,{b,c}".
    if (!topLevel && !first) out += ',';
    first = false;
    if (const auto* s = std::get_if<std::string>(&item)) {
      out += *s;
      if (topLevel) out += ',';
    } else {
      out += '{';
      AppendText(std::get<NestedList>(item), out, false);
      out += '}';
    }
  }
}

}  // namespace

bool NestedList::Parse(std::string_view text, NestedList& out, std::string& reason) {
  NestedList result;
  std::size_t s = 0;
  Scanner scanner{text, reason};
  if (!scanner.ParseList(s, result, 0, false)) return false;
  out = std::move(result);
  return true;
}

std::string NestedList::ToText() const {
  std::string out;
  AppendText(*this, out, true);
  return out;
}

bool NestedList::operator==(const NestedList& other) const { return Items == other.Items; }

}  // namespace vengine
