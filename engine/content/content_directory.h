#pragma once
// Where the files that ship with the game live (localization, balancing, settings assets): the folder
// named by ARENHOLD_CONTENT_DIR, else the installed content beside the running executable
// (../share/arenhold/content from its folder), else, for an executable of the build folder, the source
// tree's content/. Loaders read whole files through here and report a missing one by its path.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::filesystem::path ContentDirectory();
// The choice itself, from given values, so that it can be checked without moving executables:
// `executable` is the running program's path, `variable` the value of ARENHOLD_CONTENT_DIR.
std::filesystem::path FindContentDirectory(const std::filesystem::path& executable, std::string_view variable,
                                           const std::filesystem::path& fromBinary,
                                           const std::filesystem::path& buildDir,
                                           const std::filesystem::path& sourceContent);
// Tests and the executables' flags point the game at another folder.
void SetContentDirectory(std::filesystem::path directory);

struct ContentFile {
  std::filesystem::path path;
  std::optional<std::string> text;  // nullopt: missing or unreadable
  std::string error;                // "cannot read content file <path>: <reason>"
};
// `relative` is a path below the content folder ("halvex/HXMainSettings.json").
ContentFile ReadContentFile(std::string_view relative);

}  // namespace engine
