// The deformer panel's Clone: copies of a linked spline object with its
// settings, its animated parameters and its whole hierarchy of anchor items,
// each linked; and nothing adopted when the host makes no copy.

#include <gtest/gtest.h>

#include <set>

#include "deformer_panel_scene.h"
#include "lwsdk/lw_envelope.h"
#include "lwsdk/lw_vparm.h"
#include "simhost/envelope_service.h"

namespace {

using namespace deformerpanel;

// Adds the box mesh and looks up the variant-parameter and envelope globals that the key and keys
// helpers use. SetUp stops the test if either global is missing.
class CloneSpline : public DeformerPanelScene {
 protected:
  void SetUp() override {
    DeformerPanelScene::SetUp();
    addBox();
    vparms = static_cast<const LWVParmFuncs*>(host.lookup(LWVPARMFUNCS_GLOBAL));
    envelopes = static_cast<const LWEnvelopeFuncs*>(host.lookup(LWENVELOPEFUNCS_GLOBAL));
    ASSERT_NE(vparms, nullptr);
    ASSERT_NE(envelopes, nullptr);
  }

  // Keys the parameter's first component: value at each time.
  void key(ParameterRecord& parameter, std::initializer_list<std::pair<double, double>> keys) {
    // The parameter is switched to enveloped first; otherwise getEnv has no envelope to return.
    vparms->setState(parameter.handle(), LWVPSF_ENV);
    LWEnvelopeID env[3] = {};
    // getEnv fills one envelope per component; only the first is keyed. For example, {{0.0, 0.25},
    // {1.0, 0.75}} makes two keys on component 0.
    vparms->getEnv(parameter.handle(), env);
    ASSERT_NE(env[0], nullptr);
    for (auto [time, value] : keys) envelopes->createKey(env[0], time, value);
  }
  // The keys of the parameter's first component, in order; empty without an envelope.
  std::vector<std::pair<double, double>> keys(ParameterRecord& parameter) {
    std::vector<std::pair<double, double>> out;
    // An unenveloped parameter yields an empty list, so a copy that lost its envelope compares
    // unequal to a keyed original.
    if ((vparms->getState(parameter.handle()) & LWVPSF_ENV) == 0) return out;
    LWEnvelopeID env[3] = {};
    vparms->getEnv(parameter.handle(), env);
    // nextKey with null starts at the first key; the walk ends when it answers null.
    for (LWEnvKeyframeID k = envelopes->nextKey(env[0], nullptr); k != nullptr; k = envelopes->nextKey(env[0], k))
      out.emplace_back(simhost::keyAttribute(envelopes, env[0], k, LWKEY_TIME),
                       simhost::keyAttribute(envelopes, env[0], k, LWKEY_VALUE));
    return out;
  }
  // Collects the anchor items by following next from head to the end of the chain.
  std::vector<LWItemID> chainItems(const AnchorList& chain) {
    std::vector<LWItemID> out;
    for (const Anchor* a = chain.head; a != nullptr; a = a->next) out.push_back(a->item);
    return out;
  }

  const LWVParmFuncs* vparms = nullptr;
  const LWEnvelopeFuncs* envelopes = nullptr;
};

TEST_F(CloneSpline, ThreeCopiesCarryTheSettingsEnvelopesAndTheirOwnAnchorItems) {
  openPanel();
  addWithDialogValues();
  const LWItemID source = host.findItem("Spline");
  CurveObject& original = *splineOn(source);
  // Each setting is moved away from what Add gives, so a copy can only match by carrying it over.
  original.setRestPosition(0.0);
  original.setDisplayQuality(7);
  original.setTransformQuality(50);
  original.setFixLength(true);
  original.setWeightMapName("Weight");
  original.setActive(0);
  key(original.fixLengthPos(), {{0.0, 0.25}, {1.0, 0.75}});
  key(original.fixLengthSize(), {{2.0, 3.0}});
  ASSERT_EQ(keys(original.fixLengthPos()).size(), 2u);
  ASSERT_EQ(keys(original.fixLengthSize()).back(), (std::pair<double, double>{2.0, 3.0}));
  const std::vector<LWItemID> sourceAnchors = chainItems(original.currentChain());
  ASSERT_EQ(sourceAnchors.size(), 2u);
  const std::size_t before = host.commandsRun().size();

  input().clickControl("Clone").enter("Clone Count", "3").key(LWKEY_ENTER);
  input().run();

  const std::vector<std::string> sent = commandsSince(before);
  // One "Clone 1" per spline item and one per anchor: 3 + 3 × 2 = 9.
  EXPECT_EQ(count(sent, "Clone 1"), 3 + 3 * 2) << "three spline items, two anchors each";
  EXPECT_EQ(count(sent, "SelectItem " + hex(source)), 3 + 1 + 1)
      << "before each copy, once at the end, and once more as the chosen row";
  // The source link plus three copies.
  ASSERT_EQ(deformer->linkCount(), 4);
  // Every row shows 0, matching the Active value the original was set to and its copies carry.
  EXPECT_EQ(rows(), (std::vector<Row>{{0, "Spline"}, {0, "Spline"}, {0, "Spline"}, {0, "Spline"}}));
  EXPECT_EQ(list().currentRow(), 0);

  // Seeded with the source anchors, so an anchor reused from the source or from another copy fails
  // the insert.
  std::set<LWItemID> seen(sourceAnchors.begin(), sourceAnchors.end());
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const SplineLink& link = *deformer->linkAt(i);
    ASSERT_NE(link.spline(), nullptr);
    ASSERT_NE(link.item(), source);
    CurveObject& copy = *link.spline();
    EXPECT_EQ(copy.displayQuality(), 7);
    EXPECT_EQ(copy.transformQuality(), 50);
    EXPECT_TRUE(copy.fixLength());
    EXPECT_STREQ(copy.vmapName(), "Weight");
    EXPECT_EQ(copy.active(), 0);
    EXPECT_EQ(keys(copy.fixLengthPos()), keys(original.fixLengthPos()));
    EXPECT_EQ(keys(copy.fixLengthSize()), keys(original.fixLengthSize()));
    // Both chains run through new items below the copy, one per source anchor.
    const std::vector<LWItemID> anchors = chainItems(copy.currentChain());
    ASSERT_EQ(anchors.size(), 2u);
    // The rest chain runs through the same new items as the current chain.
    EXPECT_EQ(chainItems(copy.restChain()), anchors);
    for (LWItemID a : anchors) {
      EXPECT_TRUE(seen.insert(a).second) << "an anchor item shared with another spline";
      EXPECT_EQ(itemInfo->parent(a), link.item());
      EXPECT_EQ(host.item(a)->name, "AnchorPoint");
    }
  }
  // The source keeps its own anchors.
  EXPECT_EQ(chainItems(original.currentChain()), sourceAnchors);
  // Cloning leaves the source anchors under the source item.
  for (LWItemID a : sourceAnchors) EXPECT_EQ(itemInfo->parent(a), source);
  EXPECT_TRUE(host.logged("error").empty());
  EXPECT_TRUE(host.logged("rejected").empty()) << host.logged("rejected").front();
}

TEST_F(CloneSpline, CancelledMakesNoCopy) {
  openPanel();
  addWithDialogValues();
  const std::size_t before = host.commandsRun().size();
  // Two escapes, so no dialog is left open to create a copy.
  input().clickControl("Clone").key(LWKEY_ESC).key(LWKEY_ESC);
  input().run();
  // Only the link made by Add remains.
  EXPECT_EQ(deformer->linkCount(), 1);
  EXPECT_EQ(count(commandsSince(before), "Clone 1"), 0);
}

// Without the command interface "Clone" makes nothing: the last object is
// then still an item that carries a spline object, and it must not be taken
// for the copy and linked once per repetition.
class CloneSplineWithoutCommands : public SceneWithoutCommands {};

TEST_F(CloneSplineWithoutCommands, ReportsEachFailedCopyAndLinksNothing) {
  // A link to the rail item; itemIdSigned gives the signed decimal form the loader reads. The
  // closing brace here has no trailing spaces.
  host.loadInstance(instance, {"{ Spline List : ", "  itemID : " + std::to_string(itemIdSigned(rail)),
                               "  itemID_Subname : Rail", "}", "End All"});
  // Resolves the loaded link so there is a spline object to clone.
  host.runFramePass();
  ASSERT_TRUE(host.openOptions(instance));
  // Choosing row 0 and applying the enabling rules makes Clone available.
  auto& deformerPanel = *static_cast<DeformerOptionPanel*>(asDeformer(instance)->panel());
  deformerPanel.list()->selectRow(0, false);
  deformerPanel.applyEnabling();

  host.panels().input().clickControl("Clone").enter("Clone Count", "2").key(LWKEY_ENTER);
  host.panels().input().run();

  EXPECT_EQ(asDeformer(instance)->linkCount(), 1);
  // Each of the two requested copies reports its own failure.
  EXPECT_EQ(host.logged("error"),
            (std::vector<std::string>{"スプラインの複製に失敗しました.", "スプラインの複製に失敗しました."}));
}

}  // namespace
