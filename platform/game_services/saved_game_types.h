#pragma once
// The vocabulary of the game-services stand-in: sign-in results, request statuses, how a saved game is
// opened, and the metadata that travels with a saved game. Shared by the service interface, its local
// implementation and the game's account.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class SignInStatus { Success, Canceled, InternalError, NotAuthenticated };

enum class SavedGameRequestStatus {
  Success,
  TimeoutError,
  InternalError,
  AuthenticationError,
  BadInputError
};

enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

enum class ConflictResolutionStrategy { UseLongestPlaytime, UseMostRecentlySaved };

// A saved game as the service last saw it: opening one hands this out, reading and committing take it
// back. `revision` tells a commit whether somebody else wrote the game after it was opened.
struct SavedGameMetadata {
  std::string name;
  uint64_t revision = 0;       // 0: never written
  double totalPlayedTime = 0;  // seconds of play of the version that was opened
  bool isOpen = false;
};

// What a commit changes besides the bytes. An empty update keeps the stored played time.
struct SavedGameMetadataUpdate {
  std::optional<double> playedTime;  // seconds
};

std::string_view ToString(SignInStatus status);
std::string_view ToString(SavedGameRequestStatus status);

}  // namespace platform
