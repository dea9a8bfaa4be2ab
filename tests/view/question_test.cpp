// The module's OK/Cancel questions in a live window: a scripted answer still
// comes first; with none queued the window asks the user.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lwsdk/lw_messages.h"
#include "simhost/host.h"
#include "simhost/messages_service.h"

namespace {

TEST(LiveQuestions, TheWindowAnswersWhatNoScriptAnswers) {
  simhost::Host host;
  const auto* messages = static_cast<const LWMessageFuncs*>(simhost::Host::global(LWMESSAGEFUNCS_GLOBAL, 0));
  ASSERT_NE(messages, nullptr);
  std::vector<std::string> asked;
  host.messages().setAsker([&](const std::string& title, const std::string& text) {
    asked.push_back(title + "|" + text);
    return asked.size() == 1;  // the user says OK once, then Cancel
  });
  host.messages().queueAnswer(false);
  EXPECT_EQ(messages->okCancel("Scripted", "first", nullptr), 0);
  EXPECT_TRUE(asked.empty()) << "a queued answer is not asked";
  // "\x8a\x6d\x94\x46" is code page 932 for the word "confirm".
  EXPECT_EQ(messages->okCancel("Bendrail - \x8a\x6d\x94\x46", "Delete", "Sure?"), 1);
  EXPECT_EQ(messages->okCancel("Again", "Delete", nullptr), 0);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "Bendrail - \u78ba\u8a8d|Delete / Sure?");
  EXPECT_EQ(host.logged("question").size(), 3u);
  host.messages().setAsker(nullptr);
  EXPECT_EQ(messages->okCancel("Default", "x", nullptr), 1) << "without a window, the default answer";
}

}  // namespace
