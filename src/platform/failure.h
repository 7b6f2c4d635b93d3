// The program's run-time failure and the end of the program.
#pragma once

#include <stdexcept>
#include <string>

namespace plat {

// The program's run-time error: an index outside an array's bounds, a missing
// control-array member, a number that does not fit. A procedure with a failure behaviour
// of its own catches it at its boundary; nothing else catches it.
class RuntimeFailure : public std::runtime_error {
 public:
  explicit RuntimeFailure(const std::string& what) : std::runtime_error(what) {}
};

// Thrown by the headless backend when the program ends, so that a test can see that it
// ended and where. Deliberately not a RuntimeFailure: no failure handler may catch it.
struct ProgramEnded {
  std::string where;
};

}  // namespace plat
