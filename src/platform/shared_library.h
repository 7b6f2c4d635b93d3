// Shared libraries loaded at run time (the props plug-in), opened by absolute path only.
#pragma once

#include <string>

namespace plat {

// Whether anything is at the path; a symbolic link that leads nowhere counts as nothing.
bool PathExists(const std::string& path);

// A shared library, opened once and kept loaded for the rest of the run: what it made may
// outlive every handle of ours and is destroyed through its own code, up to the program's
// end.
class SharedLibrary {
 public:
  // The library at an absolute path (never a search of the loader's folders or of the
  // current folder); the same object for the same path. nullptr when the path is not
  // absolute or the file does not load as a library; *error then says why.
  static const SharedLibrary* Open(const std::string& absolutePath, std::string* error = nullptr);

  // The address of an exported symbol; nullptr when there is none.
  void* Symbol(const char* name) const;

  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace plat
