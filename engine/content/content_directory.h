#pragma once
// Where the files that ship with the game live (localization, balancing, settings assets): the folder
// named by ARENHOLD_CONTENT_DIR, else the source tree's content/ while developing, else the installed
// share folder. Loaders read whole files through here and report a missing one by its path.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::filesystem::path ContentDirectory();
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
