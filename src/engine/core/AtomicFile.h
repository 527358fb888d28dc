#pragma once
// Replacing a small file so that a crash or a full disk leaves either the old or the new bytes,
// never a mix: a private temporary beside it (mode 0600), written and synced, renamed into place,
// then the folder synced.

#include <filesystem>
#include <string>
#include <string_view>

namespace vengine {

/// False with `problem` naming the file and the reason; the old file is then untouched and no
/// temporary is left behind.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& problem);

}  // namespace vengine
