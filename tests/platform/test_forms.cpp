// Forms and controls: lifecycle, control arrays, hit-testing, list boxes, and where keys
// and the keyboard focus go.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "support/headless_fixture.h"

namespace {

// Dialog's OnLoad increments this, so it counts loads of every Dialog instance together;
// FormsTest::SetUp sets it back to 0 so each test counts only its own loads.
int g_loads = 0;  // NOLINT: counts Load handlers across instances

// The form's own position and size are given multiplied by 15, while its OK image, placed after
// the form switched to pixels, is positioned in pixels.
class Dialog : public plat::Form {
 public:
  Dialog() : plat::Form("Dialog") {
    SetScaleMode(plat::ScaleMode::Pixels);
    Move(0, 0, 200 * 15, 100 * 15);
    ok = &Add<plat::Image>("OK");
    ok->SetStretch(true);
    ok->Move(10, 10, 50, 20);
    // Assigning the handler does not raise it: the side-by-side test builds a Dialog without
    // loading it and still finds g_loads at 0.
    OnLoad = [] { ++g_loads; };
  }
  // Owned by the form; the unload test reads it inside the click handler after UnloadForm, which
  // works only while the form object still exists.
  plat::Image* ok;
};

class FormsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Zeroed after the base SetUp, so nothing that the base class does can leave a count behind.
    g_loads = 0;
  }
};

TEST_F(FormsTest, FormIsCreatedAndLoadedOnceOnFirstUse) {
  // Checked first so that the single load counted below can only come from TheForm.
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<Dialog>());
  Dialog& a = plat::TheForm<Dialog>();
  Dialog& b = plat::TheForm<Dialog>();
  EXPECT_EQ(&a, &b);
  // The second TheForm returned the same object without loading again, so the count stays at 1.
  EXPECT_EQ(g_loads, 1);
  EXPECT_FALSE(a.Visible()) << "first use loads the form but does not show it";

  // After this, a must not be touched; the next TheForm builds and loads a new Dialog, which is
  // why the count reaches 2.
  plat::UnloadForm(a);
  plat::TheForm<Dialog>();
  EXPECT_EQ(g_loads, 2) << "a form used after Unload is a fresh one";
}

TEST_F(FormsTest, FormUnloadedInsideItsOwnHandlerLivesUntilTheHandlerReturns) {
  Dialog& d = plat::TheForm<Dialog>();
  d.Show();
  bool finished = false;
  d.ok->OnClick = [&] {
    // The registry forgets the form at once (IsLoaded is false below), but the object stays alive
    // until the pending work is run.
    plat::UnloadForm(d);
    P().Pump(250);                    // events run meanwhile; the form must survive them
    d.ok->SetLeft(d.ok->Left() + 1);  // the handler goes on with what it holds
    finished = true;
  };
  // The click is dispatched before ClickControl returns, so finished is already set on the next
  // line.
  P().ClickControl(*d.ok);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<Dialog>());
  P().RunPending();  // purged now; ASan reports any later touch
}

TEST_F(FormsTest, UnloadCanBeCancelledByTheHandler) {
  Dialog& d = plat::TheForm<Dialog>();
  // A nonzero cancel makes UnloadForm return false and leave the form registered.
  d.OnUnload = [](int& cancel) { cancel = 1; };
  EXPECT_FALSE(plat::UnloadForm(d));
  EXPECT_TRUE(plat::FormRegistry::Instance().IsLoaded<Dialog>());
}

TEST_F(FormsTest, WindowsMadeAsNewInstancesLiveSideBySideAndUnloadLikeTheOthers) {
  plat::FormRegistry& registry = plat::FormRegistry::Instance();
  // Built directly, not through the registry: it is not listed in Forms and its OnLoad never runs,
  // so destroying it leaves g_loads at 0.
  auto dropped = std::make_unique<Dialog>();
  EXPECT_EQ(registry.Forms().size(), 0u) << "a new instance is no window until it is loaded";
  dropped.reset();
  EXPECT_EQ(g_loads, 0);

  // Load takes ownership, raises OnLoad and returns a reference to the registered instance; two
  // loads bring g_loads to 2.
  Dialog& a = registry.Load(std::make_unique<Dialog>());
  Dialog& b = registry.Load(std::make_unique<Dialog>());
  EXPECT_EQ(g_loads, 2);
  // IsLoaded<Dialog> looks only at the class's own instance, which TheForm makes, not at instances
  // added through Load.
  EXPECT_FALSE(registry.IsLoaded<Dialog>()) << "the class's own window is another one";
  Dialog& own = plat::TheForm<Dialog>();
  EXPECT_NE(&own, &a);
  EXPECT_NE(&own, &b);
  // Forms lists windows in load order: the two added instances, then the class's own, loaded last.
  EXPECT_EQ(registry.Forms(), (std::vector<plat::Form*>{&a, &b, &own}));

  plat::UnloadForm(a);
  // Removing one instance keeps the others in their order and leaves the class's own window the
  // one TheForm returns.
  EXPECT_EQ(registry.Forms(), (std::vector<plat::Form*>{&b, &own}));
  EXPECT_EQ(&plat::TheForm<Dialog>(), &own);
  P().RunPending();  // ASan reports a touch of the unloaded one
}

class Table : public plat::Form {
 public:
  Table() : plat::Form("Table") {
    // 400 by 300 pixels, written in twips at 15 per pixel.
    Move(0, 0, 400 * 15, 300 * 15);
    canvas = &Add<plat::PictureBox>("Pic1");
    canvas->Move(20 * 15, 10 * 15, 300 * 15, 200 * 15);  // the form works in twips
    // The canvas works in pixels, so the tiles inside it are moved and sized in pixels.
    canvas->SetScaleMode(plat::ScaleMode::Pixels);
    // Member 0 is created inside the canvas; the settings given to it next are what each later
    // Load copies.
    tiles = &AddArray<plat::Image>("MJ_Image", canvas);
    tiles->operator()(0).SetStretch(true);
    tiles->operator()(0).Move(0, 0, 40, 50);
    // Members 1 to 3 are loaded as copies of member 0, so all four exist before any test runs.
    for (int i = 1; i <= 3; ++i)
      tiles->Load(i);
    list = &Add<plat::ListBox>("List1");
    list->Move(0, 250 * 15, 100 * 15, 40 * 15);
  }
  plat::PictureBox* canvas;
  plat::ControlArray<plat::Image>* tiles;
  plat::ListBox* list;
};

TEST_F(FormsTest, LoadedArrayMembersAreHiddenCopiesOfMemberZero) {
  Table& t = plat::TheForm<Table>();
  // Member 2 was loaded in the constructor, not given any settings of its own.
  auto& m = (*t.tiles)(2);
  EXPECT_FALSE(m.Visible());
  EXPECT_TRUE(m.Stretch());
  EXPECT_EQ(m.Width(), 40);
  EXPECT_EQ(m.Index(), 2);
  // Loading an index that already exists fails, as does indexing one that was never loaded.
  EXPECT_THROW(t.tiles->Load(2), plat::RuntimeFailure);
  EXPECT_THROW((*t.tiles)(4), plat::RuntimeFailure);
  t.tiles->Unload(3);
  EXPECT_FALSE(t.tiles->Exists(3));
  // Member 0 is the pattern for the others and cannot be unloaded.
  EXPECT_THROW(t.tiles->Unload(0), plat::RuntimeFailure);
}

TEST_F(FormsTest, HitTestingFollowsZOrderAndSkipsHiddenAndDisabledControls) {
  Table& t = plat::TheForm<Table>();
  t.Show();
  std::vector<int> downs;
  // The array handler receives the index of the member that was hit as its first argument.
  t.tiles->OnMouseDown = [&](int index, int, int, double, double) { downs.push_back(index); };
  // Member i spans x from 10i to 10i + 40, so x = 45 falls on 1 (10 to 50), 2 (20 to 60) and 3 (30
  // to 70) but not on 0 (0 to 40); y = 20 is inside the height of 50.
  for (int i = 0; i <= 3; ++i) {
    (*t.tiles)(i).Move(10.0 * i, 0);  // overlapping, each 40 wide
    (*t.tiles)(i).SetVisible(true);
  }
  // Canvas origin in the form: 20, 10 pixels. Point (45, 20) lies on members 1, 2 and 3.
  struct Case {
    // Each arrange builds on the state every earlier case left, so the order of the cases matters.
    std::function<void()> arrange;
    int expected;  // -1: the canvas itself
  };
  // Front to back starts as 3, 2, 1; after 1 is sent back, disabling 3 leaves 2, hiding 2 leaves
  // 1, and hiding 1 leaves only the canvas, since member 0 does not reach x = 45.
  std::vector<Case> cases = {
      {[] {}, 3},                                      // the latest loaded is in front
      {[&] { (*t.tiles)(1).ZOrder(0); }, 1},           // brought to the front
      {[&] { (*t.tiles)(1).ZOrder(1); }, 3},           // sent to the back again
      {[&] { (*t.tiles)(3).SetEnabled(false); }, 2},   // disabled: passes the click on
      {[&] { (*t.tiles)(2).SetVisible(false); }, 1},   // hidden
      {[&] { (*t.tiles)(1).SetVisible(false); }, -1},  // nothing left: the canvas
  };
  bool canvasHit = false;
  // The form point (65, 30) minus the canvas origin (20, 10) gives (45, 20) in the canvas's
  // pixels.
  t.canvas->OnMouseDown = [&](int, int, double x, double y) {
    canvasHit = true;
    EXPECT_DOUBLE_EQ(x, 45);  // the canvas's own units (pixels)
    EXPECT_DOUBLE_EQ(y, 20);
  };
  for (auto& c : cases) {
    c.arrange();
    downs.clear();
    canvasHit = false;
    // Form coordinates are the canvas origin plus the point inside the canvas.
    P().MouseDown(t, 20 + 45, 10 + 20);
    P().MouseUp(t, 20 + 45, 10 + 20);
    // When only the canvas is left, no member may see the press at all.
    if (c.expected < 0) {
      EXPECT_TRUE(canvasHit);
      EXPECT_TRUE(downs.empty());
    } else {
      EXPECT_EQ(downs, std::vector<int>{c.expected});
    }
  }
}

TEST_F(FormsTest, ImageWithoutStretchTakesThePictureSizeInItsContainerUnits) {
  Table& t = plat::TheForm<Table>();
  // Registers a 55 by 31 pixel picture under id 105 and type "GIF" so that ResourcePicture can
  // find it.
  P().AddResourcePicture(105, "GIF", 55, 31);
  auto& onForm = t.Add<plat::Image>("AnNiu");  // the form is in twips
  onForm.SetPicture(P().ResourcePicture(105, "GIF"));
  // Without stretch the image takes the picture's size converted to its container's units: 55
  // pixels become 825 twips on the form.
  EXPECT_EQ(onForm.Width(), 55 * 15);
  EXPECT_EQ(onForm.Height(), 31 * 15);
  auto& inCanvas = t.Add<plat::Image>("Tile", t.canvas);
  inCanvas.SetPicture(P().ResourcePicture(105, "GIF"));
  // In the pixel canvas, the same picture keeps its width of 55.
  EXPECT_EQ(inCanvas.Width(), 55);
  // An id that was never registered yields nullptr, not an empty picture.
  EXPECT_EQ(P().ResourcePicture(160, "GIF"), nullptr);
}

TEST_F(FormsTest, ListBoxAddItemAtAnIndexAndClickOnProgrammaticSelection) {
  Table& t = plat::TheForm<Table>();
  int clicks = 0;
  t.list->OnClick = [&] { ++clicks; };
  t.list->AddItem("b");
  t.list->AddItem("d");
  t.list->AddItem("a", 0);
  // Trace: b; b, d; a is put at 0 giving a, b, d; c is put at 2 giving a, b, c, d.
  t.list->AddItem("c", 2);
  EXPECT_EQ(t.list->Items(), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Index 9 is past the four items, so the insert fails.
  EXPECT_THROW(t.list->AddItem("x", 9), plat::RuntimeFailure);
  t.list->SetListIndex(1);
  // Setting the same index again is no change, so only one Click is counted.
  t.list->SetListIndex(1);
  EXPECT_EQ(clicks, 1) << "Click is raised only when the selection changes";
  // Inserting before the selected b moves it from index 1 to 2, and ListIndex follows it.
  t.list->AddItem("first", 0);
  EXPECT_EQ(t.list->ListIndex(), 2) << "the selection stays on its item";
  // An index past the end reads as an empty string, not a failure.
  EXPECT_EQ(t.list->List(99), "");
  // Clear resets the selection to -1 without raising Click.
  t.list->Clear();
  EXPECT_EQ(t.list->ListIndex(), -1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, AKeyGoesToTheWindowFirstWithPreviewThenToTheFocusedBoxOrTheSurface) {
  Table& t = plat::TheForm<Table>();
  t.Show();
  auto& box = t.Add<plat::TextBox>("Chat");
  box.Move(0, 0, 1500, 300);
  std::vector<std::string> order;
  bool swallow = false;
  // The key is passed by reference; setting it to 0 keeps it from going any further.
  t.OnKeyDown = [&](int& key, int) {
    order.push_back("form");
    if (swallow) key = 0;
  };
  // The surface handler gets the key only when no control has the focus.
  t.OnSurfaceKeyDown = [&](int&, int) { order.push_back("surface"); };
  box.OnKeyDown = [&](int&, int) { order.push_back("box"); };
  t.list->OnKeyDown = [&](int&, int) { order.push_back("list"); };
  struct Case {
    bool preview;
    plat::Control* focus;
    bool swallow;
    std::vector<std::string> want;
  };
  // Without preview the window's handler is skipped entirely; with preview it always runs first.
  const Case cases[] = {
      {false, &box, false, {"box"}},
      {false, t.list, false, {"list"}},
      {false, nullptr, false, {"surface"}},
      {true, &box, false, {"form", "box"}},
      {true, t.list, false, {"form", "list"}},
      {true, nullptr, false, {"form", "surface"}},
      {true, &box, true, {"form"}},  // the window's handler kept the key to itself
  };
  for (const Case& c : cases) {
    // Preview, focus and swallowing are all set again for each case, so no case depends on the one
    // before it.
    t.SetKeyPreview(c.preview);
    t.SetFocusedControl(c.focus);
    swallow = c.swallow;
    order.clear();
    t.DeliverKeyDown(plat::kKeyF1, 0);
    EXPECT_EQ(order, c.want) << c.preview << " " << (c.focus ? c.focus->Name() : "none");
  }
}

TEST_F(FormsTest, APressGivesTheKeysToTheBoxItReachedOrElseToTheSurface) {
  Table& t = plat::TheForm<Table>();
  t.Show();
  t.list->AddItem("one");
  // Hit-testing skips hidden controls, so the list has to be visible for the click to reach it.
  t.list->SetVisible(true);
  P().ClickControl(*t.list);
  EXPECT_EQ(t.FocusedControl(), t.list);
  // Pressing a tile moves the focus off the list even though the tile does not take the focus
  // itself.
  P().ClickControl((*t.tiles)(0));
  EXPECT_EQ(t.FocusedControl(), nullptr) << "a tile on the canvas takes no keys itself";
  t.list->SetEnabled(false);
  // The disabled list passes the press to what lies beneath, so the focus stays empty.
  P().ClickControl(*t.list);
  EXPECT_EQ(t.FocusedControl(), nullptr) << "a disabled list is pressed through";
}

TEST_F(FormsTest, InputOnAWindowHeldMinimisedMeansItWasLeftInViewAndRestoresIt) {
  Table& t = plat::TheForm<Table>();
  int resized = 0;
  t.OnResize = [&] { ++resized; };
  t.Show();
  // A key, a click and a double press are each tried on the same window.
  for (const auto& input : std::vector<std::function<void()>>{
           [&] { t.DeliverKeyDown(plat::kKeyF1, 0); }, [&] { P().ClickControl(*t.canvas); },
           [&] { P().MouseDoubleDown(t, 5, 5); }}) {
    // The window is put back into state 1 before each input, and the resize count is cleared.
    t.SetWindowState(1);
    resized = 0;
    input();
    EXPECT_EQ(t.WindowState(), 0);
    EXPECT_EQ(resized, 1) << "its restore runs as a person's would";
  }
  t.SetWindowState(1);
  // Hidden while in state 1, the window keeps that state when input arrives.
  t.Hide();
  t.DeliverKeyDown(plat::kKeyF1, 0);
  EXPECT_EQ(t.WindowState(), 1) << "a hidden window is not in view";
}

}  // namespace
