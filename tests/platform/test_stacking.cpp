// The stacking order of a container's controls: lightweight controls below windowed ones,
// new and loaded controls in front of their layer, ZOrder within the layer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/headless_fixture.h"

namespace {

// The constructor adds L1, then W1, then the array T, then W2. The first check in the test still
// expects T0 beside L1 and below W1, so construction order only decides the order inside a layer,
// and the array has a member 0 as soon as AddArray returns.
class Stack : public plat::Form {
 public:
  Stack() : plat::Form("Stack") {
    l1 = &Add<plat::Image>("L1");
    w1 = &Add<plat::ListBox>("W1");
    tiles = &AddArray<plat::Image>("T");
    w2 = &Add<plat::TextBox>("W2");
  }
  // The form's children back to front.
  std::vector<std::string> Order() const {
    // Children() comes back to front, so the vector's first name is the bottom of the stack.
    std::vector<std::string> names;
    for (const plat::Control* c : Children()) {
      // An index below zero marks a control that is not in an array and keeps its bare name; array
      // members get their index appended, so T's member 1 reads "T1".
      names.push_back(c->Index() < 0 ? c->Name() : c->Name() + std::to_string(c->Index()));
    }
    return names;
  }
  plat::Image* l1;
  plat::ListBox* w1;
  plat::ControlArray<plat::Image>* tiles;
  plat::TextBox* w2;
};

using StackingTest = HeadlessTest;

TEST_F(StackingTest, ControlsStackInTheirLayerAsAddedLoadedAndReordered) {
  Stack& f = plat::TheForm<Stack>();
  ASSERT_EQ(f.Order(), (std::vector<std::string>{"L1", "T0", "W1", "W2"}))
      << "made in the order L1, W1, T(0), W2";
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> order;
  };
  // The steps run in order and each starts from the stack the previous one left, so moving or
  // dropping a step changes every expected order after it.
  const Step steps[] = {
      {"a loaded member goes in front of its layer",
       [&] { f.tiles->Load(1); },
       {"L1", "T0", "T1", "W1", "W2"}},
      {"ZOrder 0 brings a picture to the front of the pictures",
       [&] { f.l1->ZOrder(0); },
       {"T0", "T1", "L1", "W1", "W2"}},
      {"ZOrder 0 brings a windowed control to the very front",
       [&] { f.w1->ZOrder(0); },
       {"T0", "T1", "L1", "W2", "W1"}},
      {"ZOrder 1 sends a picture to the very back",
       [&] { (*f.tiles)(1).ZOrder(1); },
       {"T1", "T0", "L1", "W2", "W1"}},
      {"ZOrder 1 sends a windowed control behind the windowed ones only",
       [&] { f.w1->ZOrder(1); },
       {"T1", "T0", "L1", "W1", "W2"}},
      {"an unloaded member leaves the stack",
       [&] { f.tiles->Unload(1); },
       {"T0", "L1", "W1", "W2"}},
      {"a member loaded again goes in front of its layer",
       [&] { f.tiles->Load(2); },
       {"T0", "L1", "T2", "W1", "W2"}},
      {"bringing the front control to the front changes nothing",
       [&] {
         // Going in, the order is T0, L1, T2, W1, W2. The first call lifts L1 above T2, giving T0,
         // T2, L1. The second finds L1 already at the front of the pictures and leaves it there.
         f.l1->ZOrder(0);
         f.l1->ZOrder(0);
       },
       {"T0", "T2", "L1", "W1", "W2"}},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(f.Order(), s.order) << s.what;
  }
}

}  // namespace
