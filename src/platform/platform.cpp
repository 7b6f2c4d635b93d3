// The installed backend.
#include "platform/platform.h"

#include "platform/failure.h"

namespace plat {

namespace {
Platform* installed = nullptr;
}

Platform& Plat() {
  if (!installed) throw RuntimeFailure("no platform installed");
  return *installed;
}

Platform* InstalledPlatform() {
  return installed;
}

void InstallPlatform(Platform* p) {
  installed = p;
}

}  // namespace plat
