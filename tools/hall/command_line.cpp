// Building the client's launch command line from the hall's options.
#include "command_line.h"

#include <vector>

namespace hall {
namespace {

bool SendsCaptions(const ClientOptions& o) {
  return o.hallCaption != kDefaultHallCaption || !o.ownCaption.empty();
}

}  // namespace

std::string ClientCaption(const ClientOptions& o) {
  if (SendsCaptions(o) && !o.ownCaption.empty()) return o.ownCaption;
  return kDefaultClientCaption;
}

std::string BuildCommandLine(const ClientOptions& o) {
  std::vector<std::string> fields = {o.user, o.login, o.server, std::to_string(o.port), o.table};
  std::string line;
  for (const std::string& f : fields)
    line += f + "$";
  if (o.watchId) return line + std::to_string(*o.watchId);

  const bool proxy = !o.proxyHost.empty();
  const bool captions = SendsCaptions(o);
  fields = {proxy ? "5" : "0", o.proxyHost, proxy ? std::to_string(o.proxyPort) : "0", o.proxyUser,
            o.proxyPass, captions ? "1" : "0", captions ? o.hallCaption : "",
            // An empty own caption would leave the client's window without a name the
            // hall can find.
            captions ? ClientCaption(o) : "", std::to_string(o.props), std::to_string(o.propArg)};
  for (const std::string& f : fields)
    line += f + "$";
  return line;
}

}  // namespace hall
