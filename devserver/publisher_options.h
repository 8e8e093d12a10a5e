#pragma once
// How the local publisher answers: the shared secrets it checks, the answers it serves, where the
// player is, and the faults it plays for tests.

#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

struct PublisherOptions {
  // Signs the remote-configuration requests and the attribution checks; without it those are refused.
  std::string signingSecret;
  // A key accepted besides the MD5 digest of the secret (the app's API key).
  std::string apiKey;
  // The remote-configuration answer (a JSON array of configurations and A/B tests).
  std::string answer = "[]";
  // Served as it is instead of `answer`, even when it is no JSON at all (a broken answer for tests).
  std::optional<std::string> answerRaw;
  // The QA console's variables (a JSON array).
  std::string qaVariables = "[]";
  // The tester token the QA variant accepts; empty: the QA variant is refused to everybody.
  std::string qaToken;
  // The geolocation answer; a country without a privacy law unless told otherwise.
  std::string country = "US";
  std::string region = "CA";
  // The geolocation access key checked; empty: any.
  std::string geolocationKey;
  // Seconds before each answer (of the publisher's clock in-process, of real time on the socket).
  double latencySeconds = 0;
  // Share of requests (0 to 1, health checks excepted) answered with 500, drawn from `seed`.
  double errorRate = 0;
  uint64_t seed = 1;
  // How far an attribution check's event time may be from the server's clock.
  double replayWindowSeconds = 300;
};

}  // namespace devserver
