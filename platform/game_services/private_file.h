#pragma once
// Files of the player's account kept where only the player can read them (folders 0700, files 0600),
// replaced atomically: a write goes to a temporary file beside the target, is flushed to the disk and
// renamed over it, so a crash leaves the old file or the new one, never half of one.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Creates the folder and its missing parents (0700) and tightens an existing one to 0700.
bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string& error);
// Temporary file, fsync, rename, fsync of the folder. The folder must exist.
bool WritePrivateFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                std::string& error);
// The whole file, refused (with `error`) when it is larger than `maxBytes`. A missing file is not an
// error: `exists` turns false and `bytes` is empty.
bool ReadFileCapped(const std::filesystem::path& file, size_t maxBytes, std::string& bytes, bool& exists,
                    std::string& error);
// True for a name that stays one plain path component: 1 to 64 letters, digits, '_' or '-'.
bool IsSafePathComponent(std::string_view name);

}  // namespace platform
