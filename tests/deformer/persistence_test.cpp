// The deformer's settings block: what it writes, and what loading makes of it.

#include "deformer_scene.h"

namespace deformer_test {
namespace {

using Lines = std::vector<std::string>;

// Records what the deformer asks of its panel.
class RecordingPanel : public DeformerPanel {
 public:
  // Shared record of every panel call; the deformer takes ownership of the panel through
  // attachPanel, so the test reads the calls from this log, which it owns. opened holds the x and
  // y of each open call, shown counts show calls, listRedraws counts redrawList calls and newTimes
  // keeps each frame passed to onNewTime.
  struct Log {
    std::vector<std::array<int, 2>> opened;
    int shown = 0;
    int listRedraws = 0;
    std::vector<LWFrame> newTimes;
  };
  // Starts closed at (0, 0) unless told otherwise; the log is held by reference, so the caller's
  // Log must outlive the panel.
  explicit RecordingPanel(Log& log, bool open = false, int x = 0, int y = 0) : log_(log), open_(open), x_(x), y_(y) {}
  // Marks the panel open at the given place, so a later state() call reports it and a save writes
  // a Panel block; the test expects a loaded open : 1, x : 300, y : 200 block to end up here
  // exactly once.
  void open(int x, int y) override {
    log_.opened.push_back({x, y});
    open_ = true;
    x_ = x;
    y_ = y;
  }
  void show() override { ++log_.shown; }
  // Fills x and y only while open; when closed it leaves the caller's values as they were and
  // answers false.
  bool state(int& x, int& y) const override {
    if (open_) {
      x = x_;
      y = y_;
    }
    return open_;
  }
  void onNewTime(LWFrame frame, LWTime) override { log_.newTimes.push_back(frame); }
  void redrawList() override { ++log_.listRedraws; }

 private:
  Log& log_;
  bool open_;
  int x_, y_;
};

// Each test gets its own simulated host with a mesh per call to freshDeformer.
class Persistence : public DeformerScene {
 protected:
  // Adds an object named Mesh1, Mesh2 and so on, with meshes_ keeping the names distinct, applies
  // the deformer server to it as a displacement handler, and returns the deformer. When instance
  // is given, it also receives the host's instance handle.
  SplineDeformer* freshDeformer(LWInstance* instance = nullptr) {
    const LWItemID mesh = host.addItem(LWI_OBJECT, "Mesh" + std::to_string(++meshes_));
    LWInstance applied = host.applyServer(mesh, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_NE(applied, nullptr);
    if (instance != nullptr) *instance = applied;
    return asDeformer(applied);
  }
  int meshes_ = 0;
};

TEST_F(Persistence, WritesTheWorkedExampleExactly) {
  LWInstance instance = nullptr;
  SplineDeformer* deformer = freshDeformer(&instance);  // object 0
  for (const char* name : {"A", "B", "C"}) host.addItem(LWI_OBJECT, name);
  const LWItemID null = host.addItem(LWI_OBJECT, "Null");
  // Pins the item's number so the expected itemID line below matches it.
  ASSERT_EQ(itemIdValue(null), 268435460u);
  deformer->addLink(null);  // no spline object there: the link stays unresolved
  std::vector<std::string> faults;
  // The host collects any write problems in faults; a clean save leaves the list empty.
  const Lines lines = host.saveInstance(instance, &faults);
  EXPECT_TRUE(faults.empty());
  // One brace block per link holds the item's number in signed decimal and its name. Each block
  // closes with "}" followed by four spaces, and "End All" ends the data.
  EXPECT_EQ(lines, (Lines{"version : 0.100000", "activeFlg : 1", "beforeBoneFlg : 0", "{ Spline List : ",
                          "  itemID : 268435460", "  itemID_Subname : Null", "}    ", "End All"}));
  // The link keeps the host item's name even though no spline object was found on it.
  EXPECT_STREQ(deformer->linkAt(0)->name(), "Null");
}

TEST_F(Persistence, LoadsTheWorkedExampleIntoAFreshInstanceWithoutResolvingIt) {
  LWInstance instance = nullptr;
  SplineDeformer* deformer = freshDeformer(&instance);
  EXPECT_FALSE(deformer->relistPending());
  // An empty answer from loadInstance means the load succeeded.
  EXPECT_EQ(host.loadInstance(instance, {"version : 0.100000", "activeFlg : 1", "beforeBoneFlg : 0",
                                         "{ Spline List : ", "  itemID : 268435460", "  itemID_Subname : Null",
                                         "}    ", "End All"}),
            "");
  ASSERT_EQ(deformer->linkCount(), 1);
  const SplineLink* link = deformer->linkAt(0);
  EXPECT_EQ(itemIdValue(link->item()), 268435460u);
  EXPECT_STREQ(link->name(), "Null");
  // Loading only records the item: no spline object is looked up and no point is bound until the
  // next new time.
  EXPECT_EQ(link->spline(), nullptr);
  EXPECT_EQ(link->pointCount(), 0u);
  // Set by the load and cleared by the next frame pass, as LoadedLinksResolveAtTheNextNewTime
  // shows.
  EXPECT_TRUE(deformer->relistPending());
  EXPECT_EQ(deformer->active(), 1);
  EXPECT_EQ(deformer->beforeBone(), 0);
}

TEST_F(Persistence, LinksComeBackInFileOrderWithTheirDefaults) {
  LWInstance instance = nullptr;
  SplineDeformer* deformer = freshDeformer(&instance);
  // Longer than the 31 characters a stored name keeps.
  const std::string longName(40, 'n');
  host.loadInstance(instance, {"activeFlg : 0", "beforeBoneFlg : 1", "{ Spline List : ", "  itemID : 268435461",
                               "  itemID_Subname : Second", "}    ", "{ Spline List : ", "  itemID : -1",
                               "}    ", "{ Spline List : ", "  itemID_Subname : " + longName, "}    ",
                               "End All"});
  ASSERT_EQ(deformer->linkCount(), 3);
  EXPECT_EQ(itemIdValue(deformer->linkAt(0)->item()), 268435461u);
  EXPECT_STREQ(deformer->linkAt(0)->name(), "Second");
  // -1 read as signed decimal becomes the all-ones item value.
  EXPECT_EQ(itemIdValue(deformer->linkAt(1)->item()), 0xFFFFFFFFu);  // signed decimal in the file
  // A block without an itemID_Subname line gets the name "(none)".
  EXPECT_STREQ(deformer->linkAt(1)->name(), "(none)");
  // A block without an itemID line leaves the item null, and a null item is written back as 0.
  EXPECT_EQ(deformer->linkAt(2)->item(), nullptr);
  EXPECT_EQ(std::string(deformer->linkAt(2)->name()), longName.substr(0, 31));
  // Asking past the last link answers null.
  EXPECT_EQ(deformer->linkAt(3), nullptr);
  EXPECT_EQ(deformer->active(), 0);
  EXPECT_EQ(deformer->beforeBone(), 1);
  EXPECT_EQ(deformer->flags(), LWDMF_WORLD);  // the host takes one flag; the setting is kept

  // Written back in the same order; a link whose item the host cannot name keeps its stored name.
  const Lines saved = host.saveInstance(instance);
  // The version line is written even though the loaded data had none. Each link goes back out in
  // load order, with -1 unchanged and the truncated name kept.
  EXPECT_EQ(saved, (Lines{"version : 0.100000", "activeFlg : 0", "beforeBoneFlg : 1", "{ Spline List : ",
                          "  itemID : 268435461", "  itemID_Subname : Second", "}    ", "{ Spline List : ",
                          "  itemID : -1", "  itemID_Subname : (none)", "}    ", "{ Spline List : ",
                          "  itemID : 0", "  itemID_Subname : " + longName.substr(0, 31), "}    ", "End All"}));
}

TEST_F(Persistence, LoadedLinksResolveAtTheNextNewTime) {
  SplineInScene spline = addSpline("Spline", {{0, 0, 0}, {0, 0, 4}});
  LWInstance instance = nullptr;
  const LWItemID mesh = addTube("Tube", tube(3, 4, 0, 4, 0.5), nullptr, &instance);
  SplineDeformer* deformer = asDeformer(instance);
  // A block with only an itemID line; the spline item's number is written in decimal.
  host.loadInstance(instance, {"{ Spline List : ", "  itemID : " + std::to_string(itemIdValue(spline.item)),
                               "}    ", "End All"});
  ASSERT_EQ(deformer->linkCount(), 1);
  EXPECT_EQ(deformer->linkAt(0)->spline(), nullptr);
  // The frame pass gives the new time that resolves the link to the spline object, sets the back
  // link and binds every tube point, 12 here.
  host.runFramePass();
  EXPECT_EQ(deformer->linkAt(0)->spline(), spline.object);
  EXPECT_EQ(spline.object->link(), deformer->linkAt(0));
  EXPECT_EQ(deformer->linkAt(0)->pointCount(), 12u);
  EXPECT_FALSE(deformer->relistPending());
  (void)mesh;
}

TEST_F(Persistence, PanelStepsGoThroughTheAttachedPanel) {
  LWInstance instance = nullptr;
  SplineDeformer* deformer = freshDeformer(&instance);
  // The module gives every deformer its panel; this test starts without one.
  deformer->attachPanel(nullptr);
  // Without a panel the saved state is closed and opening does nothing.
  host.loadInstance(instance, {"{ Panel : ", "  open : 1", "  x : 300", "  y : 200", "}    ", "End All"});
  // Four lines: version, the two flags and End All. With no panel, no open state is written.
  EXPECT_EQ(host.saveInstance(instance).size(), 4u);

  RecordingPanel::Log log;
  deformer->attachPanel(std::make_unique<RecordingPanel>(log));
  host.loadInstance(instance, {"{ Panel : ", "  open : 1", "  x : 300", "  y : 200", "}    ", "End All"});
  ASSERT_EQ(log.opened.size(), 1u);
  EXPECT_EQ(log.opened[0], (std::array<int, 2>{300, 200}));
  host.goToFrame(3);
  // Going to frame 3 passes frame 3 to onNewTime and redraws the list for the pending relist.
  EXPECT_EQ(log.listRedraws, 1);  // the relist pending after loading
  EXPECT_EQ(log.newTimes, std::vector<LWFrame>{3});
  host.goToFrame(4);
  // Frame 4 has nothing pending, so the count stays at one.
  EXPECT_EQ(log.listRedraws, 1);
  // The panel is already open, so opening the options shows it rather than opening it again.
  EXPECT_TRUE(host.openOptions(instance));
  EXPECT_EQ(log.shown, 1);
  const Lines saved = host.saveInstance(instance);
  // The Panel block's position comes from the panel's state() call.
  EXPECT_EQ(saved, (Lines{"version : 0.100000", "activeFlg : 1", "beforeBoneFlg : 0", "{ Panel : ", "  open : 1",
                          "  x : 300", "  y : 200", "}    ", "End All"}));
}

}  // namespace
}  // namespace deformer_test
