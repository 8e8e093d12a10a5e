#include "engine/net/curl_http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/header_lines.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUserAgent = "Arenhold/" ARENHOLD_VERSION;
constexpr double kDefaultTimeoutSeconds = 10;
constexpr double kLongestTimeoutSeconds = 24 * 60 * 60;

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using UrlPtr = std::unique_ptr<CURLU, UrlDeleter>;
using ListPtr = std::unique_ptr<curl_slist, ListDeleter>;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  return Lower(std::string(a)) == Lower(std::string(b));
}

// A part of a parsed address, or "" when it has none.
std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text) return {};
  std::string result(text);
  curl_free(text);
  return result;
}

// Loopback by address, not by what a name resolves to: only "localhost" (which curl answers itself,
// without asking DNS), 127.0.0.0/8 and ::1.
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr v6{};
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 &&
           IN6_IS_ADDR_LOOPBACK(&v6);
  }
  in_addr v4{};
  return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

bool IsHeaderValue(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void RemoveHeaders(std::vector<HttpHeader>& headers, std::initializer_list<std::string_view> names) {
  std::erase_if(headers, [&](const HttpHeader& h) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return SameName(h.name, n); });
  });
}

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where a request goes, checked against our rules before anything is sent.
struct Target {
  UrlPtr url;
  std::string scheme;
  bool loopback = false;
  std::string origin;   // scheme://host:port, to tell when a redirect leaves the server
  std::string logUrl;   // without user, password, query and fragment: those can carry secrets
  std::string refusal;  // why the address may not be used; empty when it may
};

Target Aim(const std::string& address) {
  Target target;
  target.url.reset(curl_url());
  if (!target.url) {
    target.refusal = "out of memory";
    return target;
  }
  if (curl_url_set(target.url.get(), CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    target.refusal = "refused an address that is not a valid absolute URL";
    return target;
  }
  target.scheme = Lower(UrlPart(target.url.get(), CURLUPART_SCHEME));
  const std::string host = Lower(UrlPart(target.url.get(), CURLUPART_HOST));
  const std::string port = UrlPart(target.url.get(), CURLUPART_PORT);
  target.loopback = IsLoopbackHost(host);
  target.origin =
      target.scheme + "://" + host + ":" + UrlPart(target.url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  target.logUrl = target.scheme + "://" + host + (port.empty() ? "" : ":" + port) +
                  UrlPart(target.url.get(), CURLUPART_PATH);
  if (target.scheme != "http" && target.scheme != "https") {
    target.refusal = "refused the scheme \"" + target.scheme + "\": only http and https are allowed";
  } else if (target.scheme == "http" && !target.loopback) {
    target.refusal = "refused plain http to " + host + ": only loopback addresses may be reached without TLS";
  }
  return target;
}

// One request from Send to its answer, redirects included.
struct Transfer {
  HttpRequestId id = 0;
  HttpRequest request;
  HttpHandler done;
  UrlPtr url;  // curl reads the address from here while the transfer runs
  ListPtr headerList;
  EasyPtr easy;  // declared after what it points to, so it is cleaned up first
  Target target;
  Clock::time_point deadline;
  int redirects = 0;

  std::string body;
  std::vector<HttpHeader> headers;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.body.size() + bytes > CurlHttp::kMaxBodyBytes) {
    transfer.tooLarge = true;
    return 0;  // anything short of `bytes` makes curl stop the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  AddHeaderLine(std::string_view(data, bytes), transfer.headers);
  return bytes;
}

bool CurlReady() {
  // Once per process and never undone: other parts may hold curl handles until exit.
  static const bool ready = [] {
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) Log::Error("[HTTP] Cannot start libcurl: {}", curl_easy_strerror(code));
    return code == CURLE_OK;
  }();
  return ready;
}

HttpResponse Failed(HttpResult result, std::string error) {
  HttpResponse response;
  response.result = result;
  response.error = std::move(error);
  return response;
}

}  // namespace

// Everything CurlHttp owns, kept out of its header so that game code including it never sees curl:
// the multi handle, the transfers on it, and the answers waiting for the next Poll.
struct CurlHttp::Impl {
  struct Finished {
    HttpRequestId id = 0;
    HttpHandler done;
    HttpResponse response;
  };

  CURLM* multi = nullptr;
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> running;
  std::vector<Finished> ready;  // answered without the network (refusals); run on the next Poll
  // The batch whose handlers Poll is running, null outside of that. The batch itself lives on Poll's
  // stack, so a handler that destroys this object does not pull the answer it is reading from under it.
  std::vector<Finished>* delivering = nullptr;
  // Cleared by the destructor; Poll checks it after each handler and stops touching us when it is gone.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  HttpRequestId nextId = 1;

  // Points the transfer's handle at its target and hands it to the multi handle. Answers why not.
  std::string Launch(Transfer& transfer, Target target);
  // After a 3xx with a Location: sends the next hop. Answers an error when the chain must end here.
  std::string Redirect(Transfer& transfer, long status, const std::string& location);
  HttpResponse Answer(Transfer& transfer, CURLcode code);
  void Finish(HttpRequestId id, HttpHandler done, HttpResponse response, const HttpRequest& request,
              const std::string& logUrl);
};

std::string CurlHttp::Impl::Launch(Transfer& transfer, Target target) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline - Clock::now()).count();
  if (transfer.redirects > 0 && left <= 0) return "timed out while following redirects";
  const long timeoutMs = std::max<long>(1, static_cast<long>(left));

  if (!transfer.easy) transfer.easy.reset(curl_easy_init());
  if (!transfer.easy) return "out of memory";
  CURL* easy = transfer.easy.get();
  curl_easy_reset(easy);  // a redirect starts from a clean handle, so no option of the last hop lingers
  transfer.url = std::move(target.url);
  transfer.target = std::move(target);
  transfer.body.clear();
  transfer.headers.clear();
  transfer.tooLarge = false;
  transfer.errorText[0] = '\0';

  // The rules that keep a request where it belongs. Should the libcurl we run on refuse one of them,
  // the request does not go out at all rather than go out less safely.
  bool safe = curl_easy_setopt(easy, CURLOPT_CURLU, transfer.url.get()) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075500  // the text form arrived in 7.85 and the bit mask was retired
  safe = safe && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
  safe = safe && curl_easy_setopt(easy, CURLOPT_PROTOCOLS,
                                  static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)) == CURLE_OK;
#endif
  // We follow redirects ourselves, so every hop passes the same address rules as the first.
  safe = safe && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
  safe = safe && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  safe = safe && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  safe = safe &&
         curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK;
  // A proxy from the environment would carry loopback traffic, unencrypted, off this machine.
  if (transfer.target.loopback) safe = safe && curl_easy_setopt(easy, CURLOPT_PROXY, "") == CURLE_OK;
  if (!safe) return "refused: libcurl did not accept the transfer's safety settings";

  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   std::min(timeoutMs, static_cast<long>(kMaxConnectSeconds * 1000)));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);

  const HttpRequest& request = transfer.request;
  if (request.method == "GET" && request.body.empty()) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    // The body stays in `transfer.request` for the whole transfer, so curl need not copy it.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  ListPtr list;
  auto append = [&list](const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) return false;
    (void)list.release();
    list.reset(grown);
    return true;
  };
  for (const HttpHeader& header : request.headers) {
    // A line break in a header would let its value write headers of its own.
    if (!IsToken(header.name) || !IsHeaderValue(header.value)) {
      Log::Warning("[HTTP] Skipped a malformed request header ({} {})", request.method,
                   transfer.target.logUrl);
      continue;
    }
    // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
    if (!append(header.value.empty() ? header.name + ";" : header.name + ": " + header.value))
      return "out of memory";
  }
  // curl would wait for "100 Continue" before sending larger bodies; our servers answer at once.
  if (!FindHeader(request.headers, "Expect") && !append("Expect:")) return "out of memory";
  transfer.headerList = std::move(list);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList.get());

  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return "could not start the transfer";
  return {};
}

std::string CurlHttp::Impl::Redirect(Transfer& transfer, long status, const std::string& location) {
  if (++transfer.redirects > kMaxRedirects)
    return "too many redirects (more than " + std::to_string(kMaxRedirects) + ")";
  Target next = Aim(location);
  if (!next.refusal.empty()) return "redirect " + next.refusal;
  if (transfer.target.scheme == "https" && next.scheme == "http")
    return "refused a redirect from https to plain http";
  // Credentials were meant for the server they were given to, not for wherever it points us.
  if (next.origin != transfer.target.origin)
    RemoveHeaders(transfer.request.headers, {"Authorization", "Proxy-Authorization", "Cookie"});
  // As browsers do: 303 always, and 301/302 after a POST, continue as a GET without the body.
  HttpRequest& request = transfer.request;
  if ((status == 303 && request.method != "HEAD") ||
      ((status == 301 || status == 302) && request.method == "POST")) {
    request.method = "GET";
    request.body.clear();
    RemoveHeaders(request.headers, {"Content-Type", "Content-Length"});
  }
  return Launch(transfer, std::move(next));
}

HttpResponse CurlHttp::Impl::Answer(Transfer& transfer, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
  HttpResponse response;
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.result = HttpResult::DataProcessingError;
    response.error = "the answer is larger than " + std::to_string(kMaxBodyBytes / (1024 * 1024)) + " MiB";
  } else if (code == CURLE_BAD_CONTENT_ENCODING) {
    response.result = HttpResult::DataProcessingError;
    response.error = std::string("could not decode the answer: ") +
                     (transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code));
  } else if (code != CURLE_OK) {
    response.result = HttpResult::ConnectionError;
    response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
    return response;  // whatever arrived before the failure is not an answer
  } else {
    response.result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
    if (status >= 400) response.error = "HTTP " + std::to_string(status);
    response.body = std::move(transfer.body);
  }
  response.status = status;
  response.headers = std::move(transfer.headers);
  return response;
}

void CurlHttp::Impl::Finish(HttpRequestId id, HttpHandler done, HttpResponse response,
                            const HttpRequest& request, const std::string& logUrl) {
  // Method, address without its query, result and status only: headers and bodies hold keys and signatures.
  Log::Debug("[HTTP] {} {} -> {} {}", request.method, logUrl.empty() ? "(invalid address)" : logUrl,
             ToString(response.result), response.status);
  if (response.result != HttpResult::Success) Log::Debug("[HTTP] {}", response.error);
  ready.push_back({id, std::move(done), std::move(response)});
}

CurlHttp::CurlHttp() : impl_(std::make_unique<Impl>()) {
  if (CurlReady()) impl_->multi = curl_multi_init();
  if (!impl_->multi) Log::Error("[HTTP] Web requests are unavailable: libcurl did not start");
}

CurlHttp::~CurlHttp() {
  *impl_->alive = false;
  for (auto& [id, transfer] : impl_->running) curl_multi_remove_handle(impl_->multi, transfer->easy.get());
  impl_->running.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpRequestId CurlHttp::Send(HttpRequest request, HttpHandler done) {
  Impl& impl = *impl_;
  const HttpRequestId id = impl.nextId++;
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->request = std::move(request);
  transfer->done = std::move(done);

  double seconds = transfer->request.timeoutSeconds;
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Warning("[HTTP] Time-out of {} s is not usable; using {} s", seconds, kDefaultTimeoutSeconds);
    seconds = kDefaultTimeoutSeconds;
  }
  seconds = std::min(seconds, kLongestTimeoutSeconds);
  transfer->deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));

  Target target = Aim(transfer->request.url);
  std::string refusal = target.refusal;
  std::string logUrl = target.logUrl;
  if (refusal.empty() && !IsToken(transfer->request.method)) refusal = "refused an invalid method";
  if (refusal.empty() && !impl.multi) refusal = "web requests are unavailable";
  if (refusal.empty()) refusal = impl.Launch(*transfer, std::move(target));
  if (!refusal.empty()) {
    // Nothing was sent; the caller still hears of it from Poll, like of any other failure.
    if (transfer->easy) curl_multi_remove_handle(impl.multi, transfer->easy.get());
    impl.Finish(id, std::move(transfer->done), Failed(HttpResult::ConnectionError, std::move(refusal)),
                transfer->request, logUrl);
    return id;
  }
  impl.running.emplace(id, std::move(transfer));
  return id;
}

void CurlHttp::Cancel(HttpRequestId id) {
  Impl& impl = *impl_;
  if (auto it = impl.running.find(id); it != impl.running.end()) {
    curl_multi_remove_handle(impl.multi, it->second->easy.get());
    impl.running.erase(it);
    return;
  }
  auto same = [id](const Impl::Finished& f) { return f.id == id; };
  if (auto it = std::find_if(impl.ready.begin(), impl.ready.end(), same); it != impl.ready.end()) {
    impl.ready.erase(it);
    return;
  }
  if (!impl.delivering) return;
  if (auto it = std::find_if(impl.delivering->begin(), impl.delivering->end(), same);
      it != impl.delivering->end())
    it->done = nullptr;
}

void CurlHttp::Poll() {
  Impl& impl = *impl_;
  if (impl.delivering) return;  // a handler polled again; its own batch is still being delivered

  if (impl.multi && !impl.running.empty()) {
    int stillRunning = 0;
    const CURLMcode performed = curl_multi_perform(impl.multi, &stillRunning);
    if (performed != CURLM_OK) Log::Error("[HTTP] Transfers stalled: {}", curl_multi_strerror(performed));
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(impl.multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message dies with the handle's removal; take what we need first.
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      char* owner = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
      auto& transfer = *reinterpret_cast<Transfer*>(owner);
      curl_multi_remove_handle(impl.multi, easy);

      long status = 0;
      char* location = nullptr;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
      HttpResponse response;
      if (code == CURLE_OK && IsRedirect(status) && location) {
        std::string error = impl.Redirect(transfer, status, location);
        if (error.empty()) continue;
        response = Failed(HttpResult::ConnectionError, std::move(error));
      } else {
        response = impl.Answer(transfer, code);
      }
      const HttpRequestId id = transfer.id;
      impl.Finish(id, std::move(transfer.done), std::move(response), transfer.request,
                  transfer.target.logUrl);
      impl.running.erase(id);
    }
  }

  // Collect first, then run handlers: what a handler sends or refuses waits for a later Poll.
  if (impl.ready.empty()) return;
  std::vector<Impl::Finished> batch = std::move(impl.ready);
  impl.ready.clear();
  const std::shared_ptr<bool> alive = impl.alive;
  impl.delivering = &batch;
  for (Impl::Finished& finished : batch) {
    // Moved out before the call, so a handler cancelling itself or a later one is harmless.
    HttpHandler done = std::move(finished.done);
    finished.done = nullptr;
    if (done) done(finished.response);
    if (!*alive) return;  // the handler destroyed us: the rest of the batch is dropped, like any pending
  }
  impl.delivering = nullptr;
}

size_t CurlHttp::PendingCount() const {
  const Impl& impl = *impl_;
  size_t count = impl.running.size() + impl.ready.size();
  if (impl.delivering)
    count += static_cast<size_t>(std::count_if(impl.delivering->begin(), impl.delivering->end(),
                                               [](const Impl::Finished& f) { return f.done != nullptr; }));
  return count;
}

}  // namespace engine
