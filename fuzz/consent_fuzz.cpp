// The consent file sits in the data folder, where anyone with the folder can change it: any bytes must
// read as the stored answers or as none (the platform then asks again), never a crash.
// fuzz max_len: 300000
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/quiet_log.h"
#include "platform/consent/consent_preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "arenhold-consent-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  {
    std::ofstream file(folder / platform::ConsentPreferences::kFileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const platform::ConsentPreferences preferences(folder);
  for (const char* key : {"IABTCF_gdprApplies", "IABTCF_TCString", "IABTCF_PurposeConsents", "status"}) {
    const std::string value = preferences.GetString(key);
    if (value.size() > size) std::abort();  // nothing read is longer than the file
  }
  return 0;
}
