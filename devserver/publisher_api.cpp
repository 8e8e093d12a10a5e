/*
 * Answers the publisher's HTTP endpoints as a function from a request to a response, with no
 * socket involved. Handle splits the URL, may replace the answer with an injected 500, otherwise
 * lets Route pick an endpoint, and then logs the outcome with secrets masked. The signed endpoints
 * check the signature before the key or the body. One mutex guards the random source, the request
 * log, the listener and the accepted attribution checks; Handle releases it before routing,
 * because Verify locks it again. The options do not change after construction and are read without
 * the lock.
 */
#include "devserver/publisher_api.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"
#include "engine/log/log.h"
#include "engine/net/request_signature.h"

namespace devserver {
namespace {

using Json = nlohmann::ordered_json;

ApiResponse JsonAnswer(int status, const Json& json) {
  return {status, "application/json", json.dump()};
}

ApiResponse Refusal(int status, std::string_view message) {
  return JsonAnswer(status, Json{{"error", message}});
}

struct Address {
  std::string path;
  std::string query;
};

Address Split(std::string_view url) {
  if (const size_t scheme = url.find("://"); scheme != std::string_view::npos) {
    url.remove_prefix(scheme + 3);
    const size_t slash = url.find('/');
    url = slash == std::string_view::npos ? std::string_view("/") : url.substr(slash);
  }
  const size_t question = url.find('?');
  Address address;
  address.path = std::string(url.substr(0, question));
  if (question != std::string_view::npos) address.query = std::string(url.substr(question + 1));
  return address;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A `%` counts as an escape only with two hex digits after it, which also keeps std::stoi from
    // throwing: `a%20b+c` becomes `a b c`, while `100%` stays as it is.
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

// The first pair with the name wins. A missing name and a name without a value both give an empty
// text, so callers cannot tell them apart.
std::string QueryValue(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const size_t equals = pair.find('=');
    if (pair.substr(0, equals) == name) {
      return equals == std::string_view::npos ? std::string() : PercentDecoded(pair.substr(equals + 1));
    }
    // The last pair has no `&` after it. Going on would add 1 to npos, which wraps to 0, so
    // nothing would be removed and the loop would never end.
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

// The query with every value of a secret-bearing member replaced, for the log.
std::string MaskedQuery(std::string_view query) {
  std::string out;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    const size_t equals = pair.find('=');
    const std::string_view name = pair.substr(0, equals);
    if (!out.empty()) out += '&';
    if (equals != std::string_view::npos && (name == "access_key" || name == "trackerToken")) {
      out += std::string(name) + "=***";
    } else {
      out += pair;
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

struct Authorization {
  std::string key;
  std::string token;
};

// "HMAC <key> <token>"; nullopt when the header is missing or has another form.
std::optional<Authorization> ReadAuthorization(const std::vector<engine::HttpHeader>& headers) {
  const engine::HttpHeader* header = engine::FindHeader(headers, "Authorization");
  if (header == nullptr) return std::nullopt;
  std::vector<std::string> words;
  std::string word;
  for (char c : header->value) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  // Because empty words are dropped and the count is exact, neither key nor token can be empty.
  // The scheme word must be in capitals.
  if (words.size() != 3 || words[0] != "HMAC") return std::nullopt;
  return Authorization{words[1], words[2]};
}

bool IsAppId(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  for (char c : id) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace

// random_ takes its seed from options_ and not from the parameter, which has been moved from by
// then; this relies on options_ being declared before random_.
PublisherApi::PublisherApi(PublisherOptions options, std::function<engine::DateTime()> clock)
    : options_(std::move(options)), clock_(std::move(clock)), random_(options_.seed) {
  engine::Log::AddSecret(options_.signingSecret);
  engine::Log::AddSecret(options_.apiKey);
  engine::Log::AddSecret(options_.qaToken);
  engine::Log::AddSecret(options_.geolocationKey);
}

ApiResponse PublisherApi::Handle(const ApiRequest& request) {
  const Address address = Split(request.url);
  ApiResponse response;
  bool fault = false;
  {
    std::lock_guard lock(mutex_);
    // Health checks draw no number, so they do not shift the repeatable sequence that `seed`
    // gives. With a rate of 0.25, a draw of 0.2 is a fault and 0.25 is not.
    if (options_.errorRate > 0 && address.path != kHealthPath) {
      fault = std::uniform_real_distribution<double>(0, 1)(random_) < options_.errorRate;
    }
  }
  // A fault skips Route entirely, so an attribution check that met one is not remembered and can
  // be sent again.
  response = fault ? Refusal(500, "injected fault") : Route(request, address.path, address.query);

  LoggedRequest logged;
  logged.time = Now().ToIso8601();
  logged.method = request.method;
  logged.path = address.query.empty() ? address.path : address.path + "?" + MaskedQuery(address.query);
  if (const auto auth = ReadAuthorization(request.headers)) {
    logged.authorization = "HMAC *** ***";
  } else if (engine::FindHeader(request.headers, "Authorization") != nullptr) {
    logged.authorization = "***";
  }
  logged.status = response.status;
  engine::Log::Info("[DEVSERVER] {} {} -> {}", logged.method, logged.path, logged.status);
  // At 1000 entries the oldest 500 go at once, so the shift of the remaining entries to the front
  // happens rarely rather than on each request.
  std::lock_guard lock(mutex_);
  // The last requests only: a server left running must not grow without end.
  if (requests_.size() >= kKeptRequests)
    requests_.erase(requests_.begin(), requests_.begin() + kKeptRequests / 2);
  // Runs with mutex_ held, so a listener must not call Requests(), Handle() or
  // SetRequestListener() on this object: the mutex is not recursive. It comes before the move
  // below, which gives `logged` away.
  if (listener_) listener_(logged);
  requests_.push_back(std::move(logged));
  return response;
}

void PublisherApi::SetRequestListener(std::function<void(const LoggedRequest&)> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

std::vector<LoggedRequest> PublisherApi::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Exact paths come before the prefix test: `/v1/abtests/time` also starts with kConfigPrefix and
// would otherwise be taken for an application named `time`.
ApiResponse PublisherApi::Route(const ApiRequest& request, const std::string& path,
                                const std::string& query) {
  const bool get = request.method == "GET";
  if (path == kHealthPath) return get ? JsonAnswer(200, Json{{"status", "ok"}}) : Refusal(405, "GET only");
  if (path == kTimePath) {
    if (!get) return Refusal(405, "GET only");
    const engine::DateTime now = Now();
    const long long unix = (now - engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc)).Ticks() /
                           engine::TimeSpan::kTicksPerSecond;
    return JsonAnswer(200, Json{{"timestamp", std::to_string(unix)}, {"iso8601", now.ToIso8601()}});
  }
  if (path == kPlainTimePath) {
    if (!get) return Refusal(405, "GET only");
    const engine::DateTime now = Now();
    return {200, "text/plain",
            fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", now.Year(), now.Month(), now.Day(),
                        now.Hour(), now.Minute(), now.Second())};
  }
  if (path == kGeolocationPath) return get ? Geolocation(query) : Refusal(405, "GET only");
  if (path == kVerifyPath) return request.method == "POST" ? Verify(request) : Refusal(405, "POST only");
  if (path.starts_with(kConfigPrefix)) {
    if (!get) return Refusal(405, "GET only");
    std::string appId = path.substr(std::string_view(kConfigPrefix).size());
    const engine::HttpHeader* qaHeader = engine::FindHeader(request.headers, "x-qa-mode");
    const bool qa = qaHeader != nullptr && qaHeader->value == "1";
    // `io.arenhold.game/` loses its one slash here. Without the QA header the slash stays and
    // IsAppId refuses the same address.
    if (qa) {
      // The console's address ends in "/".
      if (appId.empty() || appId.back() != '/') return Refusal(404, "the QA variables live under APP_ID/");
      appId.pop_back();
    }
    if (!IsAppId(appId)) return Refusal(404, "no such application");
    return RemoteConfig(request, appId, qa);
  }
  return Refusal(404, "no such endpoint");
}

ApiResponse PublisherApi::RemoteConfig(const ApiRequest& request, const std::string& /*appId*/, bool qa) {
  const auto auth = ReadAuthorization(request.headers);
  if (!auth) return Refusal(401, "missing signature");
  if (options_.signingSecret.empty()) return Refusal(401, "the server has no signing secret to check with");
  // Computed over the URL exactly as the client sent it, host and query included, so a rewritten
  // address no longer matches.
  const std::string expected = engine::RequestSignature(options_.signingSecret, request.url);
  if (!engine::ConstantTimeEquals(auth->token, expected)) return Refusal(401, "wrong signature");
  if (qa) {
    const bool tokenOk = options_.qaToken.empty() ? !auth->key.empty()
                                                  : engine::ConstantTimeEquals(auth->key, options_.qaToken);
    if (!tokenOk) return Refusal(401, "unknown API token");
    return {200, "application/json", options_.qaVariables};
  }
  const bool keyOk = engine::ConstantTimeEquals(auth->key, engine::Md5Hex(options_.signingSecret)) ||
                     (!options_.apiKey.empty() && engine::ConstantTimeEquals(auth->key, options_.apiKey));
  if (!keyOk) return Refusal(401, "unknown key");
  return {200, "application/json", options_.answerRaw ? *options_.answerRaw : options_.answer};
}

ApiResponse PublisherApi::Geolocation(const std::string& query) {
  // A missing access_key reads as an empty text, which cannot match a key that is set.
  if (!options_.geolocationKey.empty() &&
      !engine::ConstantTimeEquals(QueryValue(query, "access_key"), options_.geolocationKey)) {
    return Refusal(401, "invalid access key");
  }
  return JsonAnswer(200, Json{{"country_code", options_.country}, {"region_code", options_.region}});
}

ApiResponse PublisherApi::Verify(const ApiRequest& request) {
  const auto auth = ReadAuthorization(request.headers);
  if (!auth) return Refusal(401, "missing signature");
  if (options_.signingSecret.empty()) return Refusal(401, "the server has no signing secret to check with");
  if (!engine::ConstantTimeEquals(auth->token,
                                  engine::RequestSignature(options_.signingSecret, request.body))) {
    return Refusal(401, "wrong signature");
  }
  std::string refusal;
  // Parsed only after the signature matched, so a body with a wrong signature never reaches the
  // parser.
  const std::optional<Json> parsed = engine::ParseCappedJson<Json>(request.body, {64 * 1024}, refusal);
  if (!parsed || !parsed->is_object()) return Refusal(400, "the body is not a JSON object");
  const Json& body = *parsed;
  // These must be texts because get<std::string>() further down would throw on another type. Other
  // members, such as `playtime` or `ltv`, are not looked at.
  for (const char* member : {"appToken", "eventToken", "adid", "eventTime"}) {
    if (!body.contains(member) || !body[member].is_string()) {
      return Refusal(400, fmt::format("\"{}\" is missing or not a text", member));
    }
  }
  const std::string eventTime = body["eventTime"].get<std::string>();
  long long seconds = 0;
  try {
    size_t used = 0;
    seconds = std::stoll(eventTime, &used);
    // std::stoll stops at the first character that does not belong to the number: `1709820309x`
    // uses 10 of 11 characters. Throwing sends this case to the same 400 as a text with no number
    // or one out of range.
    if (used != eventTime.size()) throw std::invalid_argument("tail");
  } catch (const std::exception&) {
    return Refusal(400, "\"eventTime\" is not Unix seconds");
  }
  const double now =
      static_cast<double>((Now() - engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc)).Ticks()) /
      engine::TimeSpan::kTicksPerSecond;
  // The distance counts both ways, so a time too far in the future is refused too. With a window
  // of 300, a difference of exactly 300 seconds passes and 301 does not.
  if (std::abs(now - static_cast<double>(seconds)) > options_.replayWindowSeconds) {
    return Refusal(400, "the event time is outside the replay window");
  }
  // One check per event: the same signed body twice is a replay.
  const std::string id = body["eventToken"].get<std::string>() + "|" + body["adid"].get<std::string>() + "|" +
                         eventTime + "|" + auth->token;
  {
    std::lock_guard lock(mutex_);
    if (!seenChecks_.insert(id).second) return Refusal(409, "this event was already checked");
    // Entries older than the window can never be accepted again, so the set stays bounded in practice.
    if (seenChecks_.size() > 100000) seenChecks_.clear();
  }
  return JsonAnswer(200, Json{{"status", "OK"}});
}

}  // namespace devserver
