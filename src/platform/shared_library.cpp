// Shared libraries through the dynamic loader.
#include "platform/shared_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <map>
#include <memory>

namespace plat {

bool PathExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

const SharedLibrary* SharedLibrary::Open(const std::string& absolutePath, std::string* error) {
  if (absolutePath.empty() || absolutePath.front() != '/') {
    if (error) *error = "not an absolute path: " + absolutePath;
    return nullptr;
  }
  // Never closed: dlclose under an object the library still owns would leave its code
  // unmapped.
  static std::map<std::string, std::unique_ptr<SharedLibrary>> opened;
  if (auto it = opened.find(absolutePath); it != opened.end()) return it->second.get();
  // RTLD_NOW: a library with a symbol it cannot resolve fails here, not in the middle of a
  // call. RTLD_LOCAL: its symbols never stand in for the program's.
  void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) {
      const char* why = dlerror();
      *error = why ? why : "not loaded";
    }
    return nullptr;
  }
  auto library = std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
  const SharedLibrary* ref = library.get();
  opened.emplace(absolutePath, std::move(library));
  return ref;
}

void* SharedLibrary::Symbol(const char* name) const {
  return dlsym(handle_, name);
}

}  // namespace plat
