// The pointer events a control's handlers saw, for the tests that drive windows through
// Qt and compare what arrived.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/controls.h"

struct Event {
  std::string who;
  std::string what;
  int button = 0;
  double x = 0, y = 0;  // relative to the control, in the units of its handlers
  bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << e.who << " " << e.what << " " << e.button << " (" << e.x << ", " << e.y << ")";
}

// Every pointer handler of c appends what it saw to events, under c's name.
inline void RecordPointerEvents(plat::Control& c, std::vector<Event>& events) {
  const std::string who = c.Name();
  c.OnMouseDown = [&events, who](int button, int, double x, double y) {
    events.push_back({who, "down", button, x, y});
  };
  c.OnMouseUp = [&events, who](int button, int, double x, double y) {
    events.push_back({who, "up", button, x, y});
  };
  c.OnMouseMove = [&events, who](int button, int, double x, double y) {
    events.push_back({who, "move", button, x, y});
  };
  c.OnClick = [&events, who] { events.push_back({who, "click"}); };
  c.OnDblClick = [&events, who] { events.push_back({who, "dblclick"}); };
}
