// arenhold-devserver: the publisher's web API on this machine, so every online feature of the game can
// be played and tested without the internet. Loopback only. The shared secrets come from the settings
// file and the environment (ARENHOLD_SIGNING_SECRET, ARENHOLD_API_KEY, ARENHOLD_GEOLOCATION_KEY,
// ARENHOLD_QA_TOKEN), never from the command line, where every user of the machine could read them.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "devserver/dev_server.h"
#include "devserver/publisher_api.h"
#include "engine/content/capped_json.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/text/date_time.h"

namespace {

// Answer files are a few kilobytes of configuration; far larger or deeper is a mistake.
constexpr size_t kMaxAnswerFileBytes = 4 * 1024 * 1024;

// The one thing the signal handler and the waiting loop in main share. It is atomic because the
// handler can interrupt the loop at any point.
std::atomic<bool> stopRequested{false};

// Does no more than set the flag, as very few calls are allowed inside a signal handler. The
// shutdown itself runs in main, which looks at the flag every 50 ms.
void OnSignal(int) {
  stopRequested = true;
}

// On failure error gets the message and text keeps its former content. An empty file is read
// successfully, and it is the JSON check of the caller that then refuses it.
bool ReadFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// Gives back the exit code so that main can print and leave in one statement, return Fail(...).
int Fail(const std::string& message) {
  std::cerr << "arenhold-devserver: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{
      "The Arenhold's local stand-in of the publisher's web API, on loopback only.\n\n"
      "Endpoints:\n"
      "  GET  /v1/abtests/time              the time: {\"timestamp\", \"iso8601\"}\n"
      "  GET  /v1/utime                     the time as plain text (yyyy-MM-dd HH:mm:ssZ)\n"
      "  GET  /v1/abtests/APP_ID            remote configuration and A/B tests; needs\n"
      "                                     Authorization: HMAC KEY TOKEN, TOKEN signing the full URL\n"
      "  GET  /v1/abtests/APP_ID/           the QA variables (header x-qa-mode: 1, KEY the tester token)\n"
      "  GET  /v1/geolocation?access_key=K  {\"country_code\", \"region_code\"}\n"
      "  POST /v1/attribution/verify        attribution check; TOKEN signs the body; replays refused\n"
      "  GET  /v1/health                    the connectivity probe\n\n"
      "Secrets come from settings.json or the environment: ARENHOLD_SIGNING_SECRET, ARENHOLD_API_KEY,\n"
      "ARENHOLD_GEOLOCATION_KEY, ARENHOLD_QA_TOKEN. Each request is logged on standard error, secrets\n"
      "masked.",
      "arenhold-devserver"};
  cli.set_version_flag("--version", ARENHOLD_VERSION);
  int port = 18080;
  std::string bind = "127.0.0.1", now, answerFile, answerRawFile, qaFile, requestLog;
  devserver::PublisherOptions options;
  cli.add_option("--port", port, "Port to listen on (0: any free port, printed at start)")
      ->capture_default_str();
  cli.add_option("--bind", bind, "Loopback address to listen on; any other is refused")
      ->capture_default_str();
  cli.add_option("--now", now, "The server's clock at start, ISO 8601; real time runs on from there");
  cli.add_option("--answer", answerFile, "File with the remote-configuration answer (a JSON array)");
  cli.add_option("--answer-raw", answerRawFile,
                 "File served as the remote-configuration answer as it is (faults)");
  cli.add_option("--qa-variables", qaFile, "File with the QA console's variables (a JSON array)");
  cli.add_option("--country", options.country, "Country of the geolocation answer")->capture_default_str();
  cli.add_option("--region", options.region, "Region of the geolocation answer")->capture_default_str();
  cli.add_option("--latency", options.latencySeconds, "Seconds before every answer")
      ->check(CLI::Range(0.0, 600.0));
  cli.add_option("--error-rate", options.errorRate, "Share of requests answered with 500, 0 to 1")
      ->check(CLI::Range(0.0, 1.0));
  cli.add_option("--seed", options.seed, "Seed of the injected faults");
  cli.add_option("--replay-window", options.replayWindowSeconds,
                 "Seconds an attribution check's event time may be off")
      ->capture_default_str();
  cli.add_option("--request-log", requestLog,
                 "Append every request (secrets masked) to this file as JSON lines, for tests");
  CLI11_PARSE(cli, argc, argv);

  std::string error;
  std::vector<std::string> warnings;
  const engine::Settings settings = engine::Settings::Load(engine::Settings::DefaultFile(),
                                                           engine::Settings::ProcessEnvironment(), &warnings);
  options.signingSecret = settings.signingSecret;
  options.apiKey = settings.apiKey;
  options.geolocationKey = settings.geolocationKey;
  // This token is taken from the environment alone, not from settings. The test for null matters
  // because a std::string must not be assigned a null pointer.
  if (const char* qa = std::getenv("ARENHOLD_QA_TOKEN")) options.qaToken = qa;
  // A missing secret is a warning and not an error, so the server still starts and the endpoints
  // that need no signature can be used.
  if (options.signingSecret.empty()) {
    engine::Log::Warning(
        "[DEVSERVER] No signing secret (ARENHOLD_SIGNING_SECRET): signed requests are refused");
  }
  if (!answerFile.empty()) {
    if (!ReadFile(answerFile, options.answer, error)) return Fail(error);
    std::string refusal;
    // Parsed just to find mistakes at start; the parsed value is dropped and options.answer keeps
    // the text of the file as read.
    const auto json = engine::ParseCappedJson<nlohmann::json>(options.answer, {kMaxAnswerFileBytes}, refusal);
    if (!json || !json->is_array()) {
      return Fail(answerFile + " is not a JSON array (use --answer-raw to serve a broken answer)");
    }
  }
  // Read without a JSON check, so that a broken answer can be served. The option does not exclude
  // --answer: with both given, both fields are filled.
  if (!answerRawFile.empty()) {
    std::string raw;
    if (!ReadFile(answerRawFile, raw, error)) return Fail(error);
    options.answerRaw = std::move(raw);
  }
  if (!qaFile.empty()) {
    if (!ReadFile(qaFile, options.qaVariables, error)) return Fail(error);
    std::string refusal;
    const auto json =
        engine::ParseCappedJson<nlohmann::json>(options.qaVariables, {kMaxAnswerFileBytes}, refusal);
    if (!json || !json->is_array()) return Fail(qaFile + " is not a JSON array");
  }

  engine::DateTime start = engine::DateTime::SpecifyKind(engine::DateTime(), engine::DateTimeKind::Utc);
  // The wall clock gives the point where the server's time starts, the steady clock how far it has
  // run since. A system clock that is set while the server runs therefore does not move the
  // server's time.
  const auto wallStart = std::chrono::system_clock::now();
  const auto steadyStart = std::chrono::steady_clock::now();
  if (!now.empty()) {
    const auto parsed = engine::DateTime::ParseIso8601(now, engine::TimeSpan());
    if (!parsed) return Fail("--now \"" + now + "\" is not an ISO 8601 date and time");
    start =
        engine::DateTime::SpecifyKind(parsed->ToUniversalTime(engine::TimeSpan()), engine::DateTimeKind::Utc);
  } else {
    // A tick is a tenth of a microsecond, hence the factor 10: 1.5 s are 1,500,000 microseconds or
    // 15,000,000 ticks.
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::microseconds>(wallStart.time_since_epoch());
    start = engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc) +
            engine::TimeSpan::FromTicks(sinceEpoch.count() * 10);
  }
  // The clock handed to the API. It captures both starting points by value and works out the time
  // anew on each call: with a start at 12:00:00 and 90 s on the steady clock it answers 12:01:30.
  devserver::PublisherApi api(options, [start, steadyStart] {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - steadyStart);
    return start + engine::TimeSpan::FromTicks(elapsed.count() * 10);
  });
  // Stays -1 without --request-log, and the close at the end tests for that.
  int logFd = -1;
  if (!requestLog.empty()) {
    // An existing log is continued, not cut. Mode 0600 applies when the file is created and lets
    // just its owner read it; O_CLOEXEC keeps the descriptor from programs started by this one.
    logFd = ::open(requestLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) return Fail("cannot open " + requestLog);
    api.SetRequestListener([logFd](const devserver::LoggedRequest& r) {
      // ordered_json keeps the fields in this order, and an indent of -1 puts the object on one
      // line, with newlines inside values escaped. The replace handler matters for paths with
      // invalid UTF-8, on which dump would otherwise throw.
      const std::string line = nlohmann::ordered_json{{"time", r.time},
                                                      {"method", r.method},
                                                      {"path", r.path},
                                                      {"authorization", r.authorization},
                                                      {"status", r.status}}
                                   .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                               "\n";
      // One write per line with O_APPEND: lines of parallel requests never interleave.
      if (::write(logFd, line.data(), line.size()) < 0) {
        // A failed write costs a log line and a warning; the listener then returns normally.
        engine::Log::Warning("[DEVSERVER] cannot write the request log");
      }
    });
  }
  // Started after the listener is set, so the first request is logged too. The API is handed over
  // here and is declared before the server, so it is destroyed after it.
  auto server = devserver::DevServer::Start(api, bind, port, error);
  if (!server) return Fail(error);

  // Installed once the server is up; until then the two signals keep their default action and end
  // the process at once.
  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  // std::endl flushes, so a program that reads this through a pipe gets the address without delay.
  // With --port 0 this line is where the chosen port is told.
  std::cout << "arenhold-devserver listening on " << server->BaseUrl() << std::endl;
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The server stops before the log is closed, because its requests write to that descriptor
  // through the listener.
  server->Stop();
  if (logFd >= 0) ::close(logFd);
  return 0;
}
