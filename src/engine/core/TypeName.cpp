/*
 * Turns compiler type names into readable ones through the C++ ABI's demangler, keeping the raw
 * name if that fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace vengine {

std::string ReadableTypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::string ClassName(std::type_index type) {
  std::string name = ReadableTypeName(type);
  // Template arguments go first: in "std::vector<ns::Item>" the last "::" would otherwise be the
  // one inside them.
  if (const auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace vengine
