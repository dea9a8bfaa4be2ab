// The English beside the module's Japanese texts: the tools' table of
// meanings is checked against every text the module keeps, and against what
// the module shows when each of its refusals and questions is provoked.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/messages.h"
#include "host/server_info.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "player/module_texts.h"
#include "player/panel_script.h"
#include "player/panel_session.h"
#include "simhost/code_page.h"
#include "simhost/host.h"

namespace flexhost {
namespace {

// The English meaning each text of host/messages.h carries in its comment, by constant name.
std::map<std::string, std::string> meaningsInTheModulesSource() {
  std::ifstream in(std::string(FLEXMORPH_SOURCE_DIR) + "/host/messages.h");
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex entry(R"re(// "([^"]*)"[^\n]*\ninline constexpr [^=]*\b(k\w+) =)re");
  std::map<std::string, std::string> meanings;
  const std::string source = text.str();
  for (std::sregex_iterator it(source.begin(), source.end(), entry), end; it != end; ++it) {
    meanings[(*it)[2].str()] = (*it)[1].str();
  }
  return meanings;
}

const ModuleTextGloss* glossOf(const std::string& utf8) {
  for (const ModuleTextGloss& gloss : moduleTextGlosses()) {
    if (gloss.text == utf8) return &gloss;
  }
  return nullptr;
}

struct Japanese {
  const char* name;
  ModuleText text;
};
// Every Japanese text of the module. A text added there and not here fails the count below.
const Japanese kJapanese[] = {
    {"kMessageOneCopyOnly", kMessageOneCopyOnly},       {"kMessageConfirmTitle", kMessageConfirmTitle},
    {"kMessageAllRight", kMessageAllRight},             {"kMessageDeletePoints", kMessageDeletePoints},
    {"kMessageCreateKeys", kMessageCreateKeys},         {"kMessageSetRestPosition", kMessageSetRestPosition},
    {"kMessageAddAnchorTitle", kMessageAddAnchorTitle}, {"kTitleAddSpline", kTitleAddSpline},
    {"kTitleCloneSpline", kTitleCloneSpline},           {"kMessageSplineCreateFailed", kMessageSplineCreateFailed},
    {"kMessageSplineCloneFailed", kMessageSplineCloneFailed}, {"kMessageDeleteSpline", kMessageDeleteSpline},
};
struct English {
  const char* name;
  const char* text;
};
const English kEnglish[] = {{"kMessageMemoryError", kMessageMemoryError},
                            {"kMessageNoRegisteredControl", kMessageNoRegisteredControl}};

TEST(ModuleTexts, EveryJapaneseTextOfTheModuleHasTheMeaningItsCommentGives) {
  const std::map<std::string, std::string> meanings = meaningsInTheModulesSource();
  ASSERT_EQ(meanings.size(), std::size(kJapanese) + std::size(kEnglish)) << "a text was added to host/messages.h";
  for (const Japanese& j : kJapanese) {
    SCOPED_TRACE(j.name);
    ASSERT_TRUE(meanings.contains(j.name));
    // Both forms read as one text, so one gloss serves every host generation.
    EXPECT_EQ(simhost::cp932ToUtf8(j.text.cp932), j.text.utf8);
    const ModuleTextGloss* gloss = glossOf(j.text.utf8);
    ASSERT_NE(gloss, nullptr) << j.text.utf8;
    EXPECT_EQ(gloss->english, meanings.at(j.name));
  }
  for (const English& e : kEnglish) {
    ASSERT_TRUE(meanings.contains(e.name)) << e.name;
    EXPECT_EQ(withEnglish(e.text), e.text) << "English stays as it is";
  }
  EXPECT_EQ(moduleTextGlosses().size(), std::size(kJapanese)) << "a meaning of a text the module no longer has";
}

TEST(ModuleTexts, EachTextFoundInAMessageGetsItsMeaningBesideIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"このプラグインは複数設定できません.",
       "このプラグインは複数設定できません. (English: \"This plug-in cannot be applied more than once.\")"},
      // A question as the host logs it: title, both lines, the answer; the title's name kept in the meaning.
      {"Flexwarp - 確認: 選択したスプラインを削除します. / よろしいですか. -> OK",
       "Flexwarp - 確認 (English: \"Flexwarp - confirmation\"): 選択したスプラインを削除します. (English: \"The "
       "selected spline will be deleted.\") / よろしいですか. (English: \"Is that all right?\") -> OK"},
      {"Objects: スプラインの作成に失敗しました.スプラインの作成に失敗しました.",
       "Objects: スプラインの作成に失敗しました. (English: \"Creating the spline failed.\")スプラインの作成に失敗しました. "
       "(English: \"Creating the spline failed.\")"},
      {"memory allocation error.", "memory allocation error."},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(withEnglish(c.message), c.shown);
    EXPECT_EQ(unglossedTexts(c.message), std::vector<std::string>{}) << c.message;
  }
  // Japanese the table does not know is left alone and found.
  EXPECT_EQ(withEnglish("確認しない: ok"), "確認しない: ok");
  EXPECT_EQ(unglossedTexts("確認しない: ok / 選択したスプラインを削除します."), std::vector<std::string>{"確認しない"});
}

// The module loaded as a host loads it, each refusal and question provoked:
// everything it shows is covered by the table.
TEST(ModuleTexts, WhatTheModuleShowsWhenProvokedIsAllGlossed) {
  simhost::Host host;
  ASSERT_TRUE(host.loadModule()) << host.error();
  const LWItemID box = host.addItem(LWI_OBJECT, "Box");
  host.setMesh(box, {{0, 0, 0}, {0, 0, 1}, {0.5f, 0, 2}});
  const LWInstance deformer = host.applyServer(box, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName);
  ASSERT_NE(deformer, nullptr);
  std::vector<std::string> shown;
  std::string refusal;
  ASSERT_EQ(host.applyServer(box, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName, &refusal), nullptr);
  shown.push_back(refusal);

  // Add makes and links a spline object; Delete asks before it removes it.
  PanelSession deformerPanel(host, deformer);
  ASSERT_TRUE(deformerPanel.open());
  deformerPanel.play(readPanelScriptText(R"js({"steps": [
    {"press": "Add"}, {"press": "OK"}, {"close": true}, {"press": "Spline"}, {"press": "Delete"}, {"answer": "cancel"}]})js", "deformer.json"));
  EXPECT_EQ(deformerPanel.problems(), std::vector<std::string>{});
  deformerPanel.close();

  const std::vector<simhost::AppliedServer*> splines = [&] {
    for (const simhost::Item* item : host.scene().allItems()) {
      auto on = host.instancesOn(host.id(*item), LWCUSTOMOBJ_HCLASS);
      if (!on.empty()) return on;
    }
    return std::vector<simhost::AppliedServer*>{};
  }();
  ASSERT_EQ(splines.size(), 1u);
  PanelSession splinePanel(host, splines.front()->instance);
  ASSERT_TRUE(splinePanel.open());
  splinePanel.play(readPanelScriptText(R"js({"steps": [
    {"press": "Anchor Point"}, {"click": [40, 74]}, {"press": "Delete"}, {"answer": "cancel"},
    {"press": "Normalize"}, {"answer": "cancel"},
    {"press": "Transform"}, {"press": "Set Rest Position"}, {"answer": "cancel"}]})js", "spline.json"));
  EXPECT_EQ(splinePanel.problems(), std::vector<std::string>{});
  splinePanel.close();

  std::set<std::string> questions;
  for (const simhost::LogEntry& entry : host.logEntries()) {
    if (entry.kind == "question") questions.insert(entry.text);
    if (entry.kind == "question" || entry.kind == "error" || entry.kind == "warning" || entry.kind == "info" ||
        entry.kind == "module" || entry.kind == "rejected") {
      shown.push_back(entry.text);
    }
  }
  EXPECT_EQ(questions.size(), 4u) << "each question was asked";
  for (const std::string& text : shown) {
    EXPECT_EQ(unglossedTexts(text), std::vector<std::string>{}) << text;
    EXPECT_NE(withEnglish(text), text) << text;
  }
}

}  // namespace
}  // namespace flexhost
