// The launch command line the hall gives the client: fifteen fields, each ended by "$",
// or the watching form (five fields followed by the watched player's id).
#pragma once

#include <optional>
#include <string>

namespace hall {

constexpr const char* kDefaultHallCaption = "Vexel山庄";
constexpr const char* kDefaultClientCaption = "Tarrow麻将";

struct ClientOptions {
  std::string user = "player";
  std::string login = "login";
  std::string server = "127.0.0.1";
  int port = 0;
  std::string table = "测试桌";
  std::string proxyHost;  // empty: a direct connection
  int proxyPort = 0;
  std::string proxyUser;
  std::string proxyPass;
  std::string hallCaption = kDefaultHallCaption;
  std::string ownCaption;  // empty: the client keeps its own caption
  int props = 0;
  int propArg = 0;  // field 15, handed to the props plug-in
  std::optional<long long> watchId;
};

// The captions are sent (field 11 = 1) only when one differs from the client's default.
std::string BuildCommandLine(const ClientOptions& o);
// The caption the client's main window will have with these options.
std::string ClientCaption(const ClientOptions& o);

}  // namespace hall
