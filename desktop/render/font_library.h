#pragma once
// The installed fonts that draw the game's font roles: each role's family (content/fonts.json) is found
// through fontconfig and opened with SDL_ttf at the pixel sizes the window asks for. Every role falls back
// on the other families glyph by glyph, so a Korean name inside a Russian label still shows.

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/presentation/font_roles.h"

namespace desktop {

class FontLibrary {
 public:
  // Null with `error` naming the missing family and the Debian package that has it.
  static std::unique_ptr<FontLibrary> Open(const game::FontRoles& roles, std::string& error);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The faces to try for `role` at `pixelSize`, best first; an unknown or empty role gets the default
  // chain (Korean, which also covers Latin, kana and common hanzi, then DejaVu Sans).
  const std::vector<TTF_Font*>& Faces(std::string_view role, int pixelSize);

  // The Debian package that ships a family, for the error line.
  static std::string_view PackageOf(std::string_view family);

 private:
  struct FontFile {
    std::string family;
    std::string path;
    int index = 0;  // face inside a collection (.ttc)
  };
  FontLibrary() = default;
  int FileOf(const std::string& family, std::string& error);
  TTF_Font* Face(int file, int pixelSize);

  std::vector<FontFile> files_;
  std::map<std::string, std::vector<int>, std::less<>> chains_;  // role -> files, best first
  std::vector<int> defaultChain_;
  std::map<std::pair<int, int>, TTF_Font*> faces_;  // (file, pixel size)
  std::map<std::string, std::map<int, std::vector<TTF_Font*>>, std::less<>> faceChains_;  // role, size
};

}  // namespace desktop
