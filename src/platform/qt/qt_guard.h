// The boundary between the Qt event loop and the program's handlers: a failure that no
// procedure caught must not unwind through Qt.
#pragma once

#include <functional>
#include <string>

namespace plat {

// What happens to such a failure. By default the program shows it in a message box, as the
// original run-time did, and ends.
void SetUnhandledFailureHandler(std::function<void(const std::string& what)> handler);

// Runs fn; a failure escaping it goes to the handler above.
void Guarded(const std::function<void()>& fn) noexcept;

}  // namespace plat
