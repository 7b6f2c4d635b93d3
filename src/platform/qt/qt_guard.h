// The boundary between the Qt event loop and the program's handlers: a failure that no
// procedure caught must not unwind through Qt.
#pragma once

#include <functional>
#include <string>

namespace plat {

// What happens to such a failure. By default the player is shown it in a message box, as a
// run-time error, and the program ends with its failure line.
void SetUnhandledFailureHandler(std::function<void(const std::string& what)> handler);

// Runs fn; a failure escaping it goes to the handler above.
void Guarded(const std::function<void()>& fn) noexcept;

}  // namespace plat
