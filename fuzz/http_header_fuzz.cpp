// Response headers: any lines a server or a proxy sends give a list of named headers, never a crash.
// The input is split into lines at LF, as curl hands them over.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/net/header_lines.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<engine::HttpHeader> headers;
  while (!in.empty()) {
    const size_t end = in.find('\n');
    const std::string_view line = in.substr(0, end == std::string_view::npos ? in.size() : end + 1);
    in.remove_prefix(line.size());
    engine::AddHeaderLine(line, headers);
  }
  for (const engine::HttpHeader& header : headers) {
    if (header.name.empty()) std::abort();
  }
  (void)engine::FindHeader(headers, "Content-Type");
  return 0;
}
