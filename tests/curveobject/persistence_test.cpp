// The spline object's settings text: the exact lines written, loading them
// back in any order, and loading text that no saved scene would hold.

#include <algorithm>

#include "curve_fixture.h"
#include "curveobject/curve_panel.h"
#include "lwsdk/lw_vparm.h"

using simhost::Host;

namespace {

using Lines = std::vector<std::string>;

// The parameter blocks of a fresh instance: "Position" 0 and "Size" 1.
Lines parameterBlocks(const std::string& positionVParm = "VParm 0 0 0 0",
                      const std::string& sizeVParm = "VParm 0 1 0 0") {
  // The second field of each VParm line is the stored value, as the round trip of 2.5 and 0.75
  // below shows.
  return {"{ fixLengthPos : ", "  valueType : 48", "  textureType : -1", "  bVector : 0", "  bEnvelope : 1",
          "  bTexture : 0",    "  { VParam : ",     positionVParm,         "  }    ",       "}    ",
          "{ fixLengthSize : ", "  valueType : 16", "  textureType : -1", "  bVector : 0", "  bEnvelope : 1",
          "  bTexture : 0",     "  { VParam : ",    sizeVParm,             "  }    ",       "}    "};
}

Lines concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Runs to the longer of the two lengths, so missing or extra lines show up as "<missing>" at their
// index rather than as a size mismatch.
void expectSameLines(const Lines& actual, const Lines& expected) {
  for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    EXPECT_EQ(i < actual.size() ? actual[i] : "<missing>", i < expected.size() ? expected[i] : "<missing>")
        << "line " << i;
  }
}

class Persistence : public CurveHost {
 protected:
  // Two anchors: "First" at the origin, "Second" at (1, 0, 2) turned to +x;
  // the rest chain frozen from them.
  void buildTwoAnchorsWithRest() {
    first = placedNull("First", 0, 0, 0);
    second = placedNull("Second", 1, 0, 2, 90);
    curve().appendAnchor(first);
    curve().appendAnchor(second);
    host.runFramePass();
    // Runs after a frame pass so that the current chain has positions to freeze.
    curve().setRestPosition(0.0);
  }

  Lines currentBlocks() const {
    return {"spList.Count : 2", "{ spList : ", "  itemID : " + decimalId(first), "  name : First", "}    ",
            "{ spList : ", "  itemID : " + decimalId(second), "  name : Second", "}    "};
  }
  static Lines restBlocks() {
    // The second anchor's heading of 90 shows as tanN (1,0,0) and right (0,0,-1); tanP is the
    // negated tanN, hence the -0.000000 components.
    return {"restSpList.Count : 2",
            "{ restSpList : ",
            "  pos : [3] : 0.000000,0.000000,0.000000,",
            "  tanN : [3] : 0.000000,0.000000,1.000000,",
            "  tanP : [3] : -0.000000,-0.000000,-1.000000,",
            "  up : [3] : 0.000000,1.000000,0.000000,",
            "  right : [3] : 1.000000,0.000000,0.000000,",
            "  rotate : 0.000000",
            "  scaleU : 1.000000",
            "  scaleR : 1.000000",
            "}    ",
            "{ restSpList : ",
            "  pos : [3] : 1.000000,0.000000,2.000000,",
            "  tanN : [3] : 1.000000,0.000000,0.000000,",
            "  tanP : [3] : -1.000000,-0.000000,-0.000000,",
            "  up : [3] : 0.000000,1.000000,0.000000,",
            "  right : [3] : 0.000000,0.000000,-1.000000,",
            "  rotate : 0.000000",
            "  scaleU : 1.000000",
            "  scaleR : 1.000000",
            "}    "};
  }
  static Lines settingsBetween() {
    return {"displayQuality : 32", "active : 1", "vmapName : ", "fixLengthFlg : 0"};
  }
  Lines expectedWithAnchors() const {
    // Saved order: header, anchor blocks, settings, parameter blocks, transform quality, rest
    // chain, terminator.
    return concat({{"version : 0.100000", "spType : 0"}, currentBlocks(), settingsBetween(), parameterBlocks(),
                   {"transformQuality : 32"}, restBlocks(), {"End All"}});
  }

  LWInstance freshInstance() { return apply(host.addItem(LWI_OBJECT, "Other spline")); }

  LWItemID first = nullptr;
  LWItemID second = nullptr;
};

}  // namespace

TEST_F(Persistence, SaveWithoutAnchorsWritesEveryLineInOrder) {
  // With no anchors, each chain is written as its count line alone.
  expectSameLines(save(), concat({{"version : 0.100000", "spType : 0", "spList.Count : 0"}, settingsBetween(),
                                  parameterBlocks(), {"transformQuality : 32", "restSpList.Count : 0", "End All"}}));
}

TEST_F(Persistence, SaveWithAnchorsAndRestChain) {
  buildTwoAnchorsWithRest();
  expectSameLines(save(), expectedWithAnchors());
}

TEST_F(Persistence, LoadThenSaveGivesTheSameText) {
  buildTwoAnchorsWithRest();
  const Lines written = save();
  const LWInstance other = freshInstance();
  load(other, written);
  expectSameLines(save(other), written);

  // The loaded rest chain is rebuilt with segments and arc tables, not just positions.
  const AnchorList& rest = curve(other).restChain();
  ASSERT_EQ(rest.count, 2);
  EXPECT_TRUE(rest.head->hasSegment);
  EXPECT_EQ(rest.head->segment.sampleCount, 32);  // arc tables of the transform quality
  EXPECT_GT(rest.totalLength, 2.0);
  // Loading also sets a recolour pending for the next new time.
  EXPECT_TRUE(curve(other).recolourPending());
}

TEST_F(Persistence, RestBlocksBeforeAnchorBlocksLoadTheSame) {
  buildTwoAnchorsWithRest();
  // The reordered text must load and save back as the canonical order above.
  const Lines reordered = concat({restBlocks(), {"version : 0.100000", "spType : 0"}, currentBlocks(),
                                  settingsBetween(), parameterBlocks(), {"transformQuality : 32", "End All"}});
  const LWInstance other = freshInstance();
  load(other, reordered);
  expectSameLines(save(other), expectedWithAnchors());
}

TEST_F(Persistence, ChangedSettingsAndParameterValuesSurviveTheRoundTrip) {
  // Every setting differs from its default, so each one can be seen to load and then save back
  // unchanged.
  const Lines text = concat({{"version : 0.100000", "spType : 3", "spList.Count : 0", "displayQuality : 7",
                              "active : 0", "vmapName : Weight map", "fixLengthFlg : 1"},
                             parameterBlocks("VParm 0 2.5 0 0", "VParm 0 0.75 0 0"),
                             {"transformQuality : 64", "restSpList.Count : 0", "End All"}});
  load(text);
  CurveObject& c = curve();
  EXPECT_EQ(c.spType(), 3);
  EXPECT_EQ(c.displayQuality(), 7);
  EXPECT_EQ(c.active(), 0);
  EXPECT_STREQ(c.vmapName(), "Weight map");
  EXPECT_TRUE(c.fixLength());
  EXPECT_EQ(c.transformQuality(), 64);
  EXPECT_EQ(c.fixLengthPos().valueAt(0.0), 2.5);
  EXPECT_EQ(c.fixLengthSize().valueAt(0.0), 0.75);
  expectSameLines(save(), text);
}

TEST_F(Persistence, LoadingReplacesBothChains) {
  buildTwoAnchorsWithRest();
  const Lines written = save();
  // A second load must replace the chains rather than add to them: both counts stay at 2.
  load(written);
  load(written);
  EXPECT_EQ(curve().currentChain().count, 2);
  EXPECT_EQ(curve().restChain().count, 2);
}

TEST_F(Persistence, AnchorNamesComeFromTheHostOrElseFromTheAnchor) {
  const LWItemID named = host.addItem(LWI_OBJECT, "Renamed by host");
  const LWItemID gone = itemIdFromValue(0x10000999);
  // Four anchors: a live item whose host name overrides the saved one, a missing item that keeps
  // its saved name, one with a name but no item, and one with neither, which is saved as "(none)".
  load({"{ spList : ", "  itemID : " + decimalId(named), "  name : Old name", "}    ",
        "{ spList : ", "  itemID : " + decimalId(gone), "  name : Ghost", "}    ",
        "{ spList : ", "  name : No item", "}    ",
        "{ spList : ", "}    ", "End All"});
  Lines names;
  for (const std::string& line : save())
    if (line.rfind("  name : ", 0) == 0) names.push_back(line);
  EXPECT_EQ(names, (Lines{"  name : Renamed by host", "  name : Ghost", "  name : No item", "  name : (none)"}));
}

TEST_F(Persistence, LongAnchorNamesAreCutTo31BytesWithoutSplittingACharacter) {
  // 40 ASCII bytes are cut to exactly 31.
  const std::string ascii(40, 'n');
  // 30 ASCII bytes then a two-byte character that would straddle the limit.
  const std::string japanese = std::string(30, 'j') + "\x83\x41" + "tail";
  load({"{ spList : ", "  name : " + ascii, "}    ", "{ spList : ", "  name : " + japanese, "}    ", "End All"});
  ASSERT_EQ(curve().currentChain().count, 2);
  EXPECT_EQ(curve().currentChain().head->name, std::string(31, 'n'));
  // Keeping the two-byte character would take 32 bytes, so it and everything after it are dropped,
  // leaving 30.
  EXPECT_EQ(curve().currentChain().tail->name, std::string(30, 'j'));
}

// Stored qualities are brought into [1, 10000] so a scene file cannot make
// drawing or binding hang or exhaust memory.
TEST_F(Persistence, StoredQualitiesAreBounded) {
  // Out-of-range values clamp to the nearer bound, for example 10001 to 10000 and -5 to 1; text
  // that is not a number, or that overflows int, still ends up inside the range.
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"-5", 1}, {"0", 1}, {"1", 1}, {"32", 32}, {"10000", 10000}, {"10001", 10000},
               {"2147483647", 10000}, {"99999999999999", 10000}, {"-99999999999999", 1}, {"abc", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    load({std::string("displayQuality : ") + c.text, std::string("transformQuality : ") + c.text, "End All"});
    EXPECT_EQ(curve().displayQuality(), c.expected);
    EXPECT_EQ(curve().transformQuality(), c.expected);
  }
}

// Text no saved scene holds: the load keeps what it could read and nothing else.
TEST_F(Persistence, BadInputIsSurvivedAndWhatCouldBeReadIsKept) {
  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  const std::string huge(10000, 'x');
  // Per case: the lines fed in, the expected counts of current and rest anchors, the display
  // quality, and the first rest position when a rest anchor exists.
  const struct {
    const char* name;
    Lines lines;
    int anchors;
    int restAnchors;
    int displayQuality;
    Vector3 firstRestPos;
  } cases[] = {
      {"unknown keys and blocks",
       {"colour : 5", "displayQuality : 12", "{ Extra : ", "  { Deeper : ", "  }    ", "  displayQuality : 7",
        "}    ", "End All"},
       0, 0, 12, {}},
      {"missing terminator", {"displayQuality : 9", "{ spList : ", "  itemID : " + decimalId(a), "}    "}, 1, 0, 9, {}},
      {"anchor block never closed", {"{ spList : ", "  itemID : " + decimalId(a), "End All"}, 1, 0, 32, {}},
      // An opener inside an open block is one of its lines; the terminator ends everything.
      {"rest block never closed",
       {"{ restSpList : ", "  pos : [3] : 1,2,3,", "{ spList : ", "  itemID : " + decimalId(a), "End All",
        "displayQuality : 5"},
       0, 1, 32, {1, 2, 3}},
      {"10,000-byte lines",
       {"displayQuality : " + huge, huge, "{ spList : ", "  name : " + huge, "}    ", "vmapName : " + huge,
        "displayQuality : 11", "End All"},
       1, 0, 11, {}},
      {"numbers that are not numbers",
       {"displayQuality : many", "{ spList : ", "  itemID : seven", "}    ", "{ restSpList : ",
        "  pos : [3] : a,b,c,", "  rotate : nan", "  scaleU : inf", "}    ", "End All"},
       1, 1, 1, {0, 0, 0}},
      {"arrays longer than 3",
       {"{ restSpList : ", "  pos : [5] : 1,2,3,4,5,", "  up : [1000000] : 0,1,0,9,9,9,", "}    ",
        "displayQuality : 4", "End All"},
       0, 1, 4, {1, 2, 3}},
      {"array without count", {"{ restSpList : ", "  pos : 1,2,3,", "}    ", "End All"}, 0, 1, 32, {0, 0, 0}},
      {"plain line named like a block",
       {"fixLengthPos : 1", "spList : 3", "restSpList : 2", "displayQuality : 6", "End All"}, 0, 0, 6, {}},
      {"empty and blank lines", {"", "   ", "}", "]", "#", "displayQuality : 8", "End All"}, 0, 0, 8, {}},
      {"nothing at all", {}, 0, 0, 32, {}},
  };
  // Each case loads into its own fresh instance, which is removed afterwards, so one bad text
  // cannot affect the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LWInstance fresh = freshInstance();
    load(fresh, c.lines);
    CurveObject& object = curve(fresh);
    EXPECT_EQ(object.currentChain().count, c.anchors);
    EXPECT_EQ(object.restChain().count, c.restAnchors);
    EXPECT_EQ(object.displayQuality(), c.displayQuality);
    // Whatever was read, the vmap name stays within 255 bytes and every anchor name within 31.
    EXPECT_LE(std::string(object.vmapName()).size(), 255u);
    for (const Anchor* anchor = object.currentChain().head; anchor != nullptr; anchor = anchor->next) {
      EXPECT_LE(anchor->name.size(), 31u);
    }
    // Unreadable rest fields fall back to defaults: rotate is 0 and up has x and z summing to 0.
    if (c.restAnchors > 0) {
      const Vector3 pos = object.restChain().head->pos;
      EXPECT_EQ(pos, c.firstRestPos);
      EXPECT_EQ(object.restChain().head->rotate, 0.0);
      EXPECT_EQ(object.restChain().head->up.x + object.restChain().head->up.z, 0.0);
    }
    // A frame pass and a save must still work, and the save must end with the terminator.
    host.runFramePass();  // the chains are usable afterwards
    const Lines again = save(fresh);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back(), "End All");
    host.removeServer(fresh);
  }
}

TEST_F(Persistence, AnchorsWhoseItemsNoLongerExistStayAndDoNotBreakANewTime) {
  const LWItemID gone = itemIdFromValue(0x10000555);
  load({"{ spList : ", "  itemID : " + decimalId(gone), "  name : Gone", "}    ", "End All"});
  // The pass keeps an anchor whose item no longer exists and logs nothing from the module.
  host.runFramePass();
  ASSERT_EQ(curve().currentChain().count, 1);
  EXPECT_EQ(curve().currentChain().head->item, gone);
  EXPECT_EQ(curve().currentChain().head->name, "Gone");
  EXPECT_TRUE(host.logged("module").empty());
}

TEST_F(Persistence, ParameterBlockWithoutHostParameterSkipsItsHostLines) {
  // Without the vparm global the instance has no host parameters to hand the VParam lines to.
  host.withhold(LWVPARMFUNCS_GLOBAL);
  const LWInstance bare = freshInstance();
  // The host lines would read as keys of ours if the sub-block were not stepped over.
  load(bare, {"{ fixLengthPos : ", "  valueType : 48", "  { VParam : ", "displayQuality : 2", "{ Envelope : ",
              "}    ", "  }    ", "  bTexture : 1", "}    ", "transformQuality : 5", "End All"});
  // The displayQuality inside the skipped VParam block is ignored, leaving 32, while
  // transformQuality after the block loads as 5.
  EXPECT_EQ(curve(bare).displayQuality(), 32);
  EXPECT_EQ(curve(bare).transformQuality(), 5);
  // bTexture, which follows the sub-block, is still read into the parameter types.
  EXPECT_TRUE(curve(bare).fixLengthPos().types().textureFlag);
  // Without host parameters the blocks hold only the type lines.
  const Lines saved = save(bare);
  EXPECT_EQ(std::count(saved.begin(), saved.end(), "  { VParam : "), 0);
}

TEST_F(Persistence, SavedOpenPanelIsIgnoredWhileThereIsNoPanel) {
  curve().attachPanel(nullptr);  // every object the module makes has one
  load({"{ Panel : ", "  open : 1", "  x : 40", "  y : 50", "  Panel.tab : 1", "  Panel.vertexCount : 8", "}    ",
        "displayQuality : 3", "End All"});
  EXPECT_EQ(curve().displayQuality(), 3);
  const Lines saved = save();
  // With no panel, no Panel block is written, so the rest count is again the last line before the
  // terminator.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), "{ Panel : "), 0);
  EXPECT_EQ(saved[saved.size() - 2], "restSpList.Count : 0");
}
