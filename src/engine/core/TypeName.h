#pragma once
// Readable names of C++ types for logs: "Velmora::SingularAnalysisManager" rather than the
// compiler's "N7Velmora23SingularAnalysisManagerE".

#include <string>
#include <typeindex>

namespace vengine {

/// The demangled, fully qualified name ("Velmora::ProcedureMain", "std::vector<int>").
std::string ReadableTypeName(std::type_index type);
/// The class's own name, without namespaces or template arguments ("ProcedureMain").
std::string ClassName(std::type_index type);

}  // namespace vengine
