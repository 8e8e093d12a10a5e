#pragma once
// A network that can be cut and restored while the game runs: while cut, new requests fail as connection
// errors (as OfflineHttp answers them); requests already sent still get their own answers. The headless
// driver's `network off|on` plays a player losing and finding the network.

#include <cstdint>
#include <unordered_map>

#include "engine/net/http.h"
#include "engine/net/offline_http.h"

namespace engine {

class SwitchedHttp : public Http {
 public:
  // `inner` must outlive this object.
  SwitchedHttp(Http& inner, bool online) : inner_(inner), online_(online) {}

  void SetOnline(bool online) { online_ = online; }
  bool online() const { return online_; }

  HttpRequestId Send(HttpRequest request, HttpHandler done) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;
  size_t PendingCount() const override { return inner_.PendingCount() + offline_.PendingCount(); }

 private:
  struct Route {
    Http* http;
    HttpRequestId id;
  };
  Http& inner_;
  OfflineHttp offline_;
  bool online_;
  HttpRequestId nextId_ = 1;
  std::unordered_map<HttpRequestId, Route> routes_;
};

}  // namespace engine
