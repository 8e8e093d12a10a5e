#pragma once
// Response headers as a server sends them, one raw line at a time (status lines, folded continuation
// lines, junk included), gathered into the list an HttpResponse carries.

#include <string_view>
#include <vector>

#include "engine/net/http.h"

namespace engine {

// Adds one raw header line (with or without its CR LF) to `headers`. A status line ("HTTP/1.1 100")
// starts a new set; a line starting with a blank continues the last header; a line without a name is
// ignored.
void AddHeaderLine(std::string_view line, std::vector<HttpHeader>& headers);

}  // namespace engine
