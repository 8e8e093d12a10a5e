#pragma once
// A copy of the player's save as a JSON document that the player can keep: every value of the store
// with its type, under a format name and version. Reading one back goes through the same checks as the
// save gateway (SavedValueChecks); a document that fails any of them changes nothing.
//
//   {"format": "arenhold-save", "version": 1,
//    "values": [{"key": "gem", "type": "int", "value": 40}, ...]}

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/pref_store.h"

namespace game {

class SaveDocument {
 public:
  static constexpr std::string_view kFormat = "arenhold-save";
  static constexpr int kVersion = 1;
  // A save is a few kilobytes; anything far larger is not one.
  static constexpr size_t kMaxBytes = 4 * 1024 * 1024;
  // The file the options panel writes and reads, in the data folder.
  static constexpr std::string_view kPanelFileName = "save-export.json";

  SaveDocument() = delete;

  // The document of every value in `store`, keys in order.
  static std::string Export(const engine::PrefStore& store);
  // The values of `text`, checked; false with `error` (naming the key at fault) when the document is
  // not one of ours, is of a later version, or holds a value the game would not accept.
  static bool Parse(std::string_view text, std::vector<engine::PrefEntry>& entries, std::string& error);
  // Replaces the whole store by the document's values in one commit; on any error nothing changes.
  static bool Import(std::string_view text, engine::PrefStore& store, std::string& error);

  // Files: the export is written beside its final name and renamed over it (readable by the owner
  // only), so a failed write leaves the old file; it replaces nothing but an earlier copy, and never
  // writes through a link. The import reads at most kMaxBytes.
  static bool ExportToFile(const engine::PrefStore& store, const std::filesystem::path& file,
                           std::string& error);
  // The text of `file`, at most kMaxBytes of it; false with `error` naming the file.
  static bool ReadFile(const std::filesystem::path& file, std::string& text, std::string& error);
  static bool ImportFromFile(const std::filesystem::path& file, engine::PrefStore& store, std::string& error);
  // True when `file` holds a save document (of any version): the only file an export replaces.
  static bool IsEarlierCopy(const std::filesystem::path& file);
};

}  // namespace game
