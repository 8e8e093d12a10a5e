/*
 * Resolves font families to files once, up front, and opens faces from those files later, when a
 * size is first asked for. Open fills the default chain before the roles, because each role's
 * chain ends with the defaults, and a single missing family makes it fail. Chains hold indices
 * into one list of files, so roles that name the same family share a file and its opened faces.
 */
#include "desktop/render/font_library.h"

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/log/log.h"

namespace desktop {
namespace {

constexpr std::string_view kDefaultFamilies[] = {"Noto Sans CJK KR", "DejaVu Sans"};

bool SameFamily(std::string_view a, std::string_view b) {
  // The size check must come first: std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string_view FontLibrary::PackageOf(std::string_view family) {
  if (family.find("CJK") != std::string_view::npos) return "fonts-noto-cjk";
  if (family.find("DejaVu") != std::string_view::npos) return "fonts-dejavu-core";
  return "the package that ships it";
}

std::unique_ptr<FontLibrary> FontLibrary::Open(const game::FontRoles& roles, std::string& error) {
  if (!FcInit()) {
    error = "fontconfig cannot read its configuration";
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<FontLibrary> library(new FontLibrary());
  for (std::string_view family : kDefaultFamilies) {
    const int file = library->FileOf(std::string(family), error);
    if (file < 0) return nullptr;
    library->defaultChain_.push_back(file);
  }
  for (const auto& [role, family] : roles.roles()) {
    const int file = library->FileOf(family, error);
    if (file < 0) return nullptr;
    std::vector<int> chain{file};
    for (int fallback : library->defaultChain_) {
      // A role whose own family is a default must not list it twice: with the defaults at 0 and 1,
      // a role using file 1 gets the chain 1, 0.
      if (fallback != file) chain.push_back(fallback);
    }
    library->chains_.emplace(role, std::move(chain));
  }
  return library;
}

FontLibrary::~FontLibrary() {
  // Each opened face is owned by this map alone; the lists in faceChains_ only borrow the
  // pointers.
  for (auto& [key, face] : faces_) TTF_CloseFont(face);
  // No FcFini here: the label layout (Pango) keeps using fontconfig's configuration for the whole run,
  // and tearing it down under Pango's font maps aborts. The configuration stays reachable until exit.
}

// Returns the family's index in files_, adding it on first use, or -1 with the error set. Indices
// stay valid because entries are never removed or reordered.
int FontLibrary::FileOf(const std::string& family, std::string& error) {
  for (size_t i = 0; i < files_.size(); ++i) {
    if (files_[i].family == family) return static_cast<int>(i);
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  // fontconfig always answers with something; only a face of the asked family will do.
  bool found = false;
  FontFile file{family, {}, 0};
  if (match != nullptr) {
    FcChar8* name = nullptr;
    // A font may carry several family names, so each is compared until the list runs out.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      if (SameFamily(reinterpret_cast<const char*>(name), family)) found = true;
    }
    FcChar8* path = nullptr;
    if (found && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      // The path belongs to the match pattern, so it is copied before that pattern is destroyed.
      file.path = reinterpret_cast<const char*>(path);
      FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    } else {
      found = false;
    }
    FcPatternDestroy(match);
  }
  if (!found) {
    error = fmt::format("the font family \"{}\" is not installed (install the Debian package {})", family,
                        PackageOf(family));
    return -1;
  }
  files_.push_back(std::move(file));
  return static_cast<int>(files_.size() - 1);
}

TTF_Font* FontLibrary::Face(int file, int pixelSize) {
  const auto key = std::pair{file, pixelSize};
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  const FontFile& f = files_[static_cast<size_t>(file)];
  TTF_Font* face = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
  if (face == nullptr)
    engine::Log::Warning("[Font] cannot open {} ({}): {}", f.path, f.family, TTF_GetError());
  // A failed open is stored as null too, so it is neither retried nor logged again for this file
  // and size.
  faces_.emplace(key, face);
  return face;
}

const std::vector<TTF_Font*>& FontLibrary::Faces(std::string_view role, int pixelSize) {
  auto bySize = faceChains_.find(role);
  if (bySize == faceChains_.end())
    bySize = faceChains_.emplace(std::string(role), std::map<int, std::vector<TTF_Font*>>()).first;
  if (auto it = bySize->second.find(pixelSize); it != bySize->second.end()) return it->second;
  const auto chain = chains_.find(role);
  const std::vector<int>& files = chain != chains_.end() ? chain->second : defaultChain_;
  std::vector<TTF_Font*> faces;
  for (int file : files) {
    if (TTF_Font* face = Face(file, pixelSize)) faces.push_back(face);
  }
  // Map entries do not move when others are added, so the returned reference lasts as long as the
  // library. The list is empty if no face could be opened.
  return bySize->second.emplace(pixelSize, std::move(faces)).first->second;
}

}  // namespace desktop
