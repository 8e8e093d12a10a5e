/*
 * Signs addresses with the SDK's signer and hands them to the development server's publisher API,
 * which holds the same secret, to check that both sides agree. It then checks that the log masks
 * the header.
 */
#include "halvex/utils/hx_request_signer.h"

#include <gtest/gtest.h>

#include "devserver/publisher_api.h"
#include "engine/log/log.h"
#include "engine/net/request_signature.h"
#include "engine/settings/settings.h"

namespace halvex {
namespace {

// What the SDK signs, the publisher accepts; a key or an address changed on the way is refused.
TEST(HXRequestSigner, ThePublisherAcceptsWhatTheSdkSigns) {
  engine::Settings settings;
  settings.signingSecret = "0123456789abcdef";
  devserver::PublisherOptions options;
  options.signingSecret = settings.signingSecret;
  options.apiKey = "app-key";
  devserver::PublisherApi api(options,
                              [] { return engine::DateTime(2024, 3, 7, engine::DateTimeKind::Utc); });
  const std::string url = "http://127.0.0.1:18080/v1/abtests/io.arenhold.game";
  auto status = [&](const std::string& authorization, const std::string& address) {
    return api.Handle({"GET", address, {{"Authorization", authorization}}, ""}).status;
  };
  EXPECT_EQ(HXRequestSigner::Key(settings), engine::Md5Hex("0123456789abcdef"));
  // The server is given "app-key", yet it also accepts the digest key made from the shared secret.
  EXPECT_EQ(status(HXRequestSigner::Authorization(settings, url), url), 200);
  // The signature covers the whole address, so a query added after signing breaks it.
  EXPECT_EQ(status(HXRequestSigner::Authorization(settings, url), url + "?network=a"), 401);
  // The blanks around the key are trimmed before it is sent, so it still matches the server's.
  settings.apiKey = "  app-key ";
  EXPECT_EQ(status(HXRequestSigner::Authorization(settings, url), url), 200);
  settings.apiKey = "other-key";
  EXPECT_EQ(status(HXRequestSigner::Authorization(settings, url), url), 401);

  engine::LogCapture log;
  const std::string header = HXRequestSigner::Authorization(settings, url);
  engine::Log::Info("Request sent : curl {} -H \"Authorization: {}\"", url, header);
  // Key and signature are masked separately, hence two groups of stars.
  EXPECT_TRUE(log.Contains("Authorization: HMAC *** ***"));
  engine::Log::ClearSecrets();
}

}  // namespace
}  // namespace halvex
