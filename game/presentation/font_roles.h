#pragma once
// Which installed font family draws each font role of the game ("mapleStoryFont"), from
// content/fonts.json. The desktop shell asks fontconfig for the family; the game only names roles.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class FontRoles {
 public:
  // Null with `error` naming the file when it is missing, malformed, or lacks one of the ten roles.
  static std::optional<FontRoles> Load(std::string& error);
  // The same from the file's text; `path` names it in the error.
  static std::optional<FontRoles> Parse(std::string_view text, std::string_view path, std::string& error);

  // The family of `role`; empty for a role the game does not have.
  const std::string& Family(std::string_view role) const;
  const std::map<std::string, std::string, std::less<>>& roles() const { return roles_; }

  // The ten roles the localization hands out.
  static constexpr std::string_view kRoles[] = {
      "mapleStoryFont", "mapleStoryTmpFont", "japaneseFont",         "japaneseTmpFont",
      "chineseFont",    "chineseTmpFont",    "russianUkrainianFont", "russianUkrainianTmpFont",
      "boosterFont",    "boosterTmpFont"};

 private:
  std::map<std::string, std::string, std::less<>> roles_;
};

}  // namespace game
