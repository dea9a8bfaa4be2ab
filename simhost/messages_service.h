#pragma once
// "Info Messages 2": error boxes and OK/Cancel questions. Answers are
// scripted by the caller; every message is logged with its text decoded
// from code page 932.

#include <deque>
#include <functional>
#include <string>

#include "lwsdk/lw_messages.h"

namespace simhost {

// A module text in code page 932 as UTF-8 (invalid bytes become "?").
std::string decodeCp932(const char* text);

class MessageService {
 public:
  MessageService();
  const LWMessageFuncs* record() const { return &record_; }
  // The next questions' answers, in order; when none are queued the default answers.
  void queueAnswer(bool ok) { answers_.push_back(ok); }
  void setDefaultAnswer(bool ok) { defaultAnswer_ = ok; }
  bool nextAnswer();
  std::size_t pendingAnswers() const { return answers_.size(); }
  // A live window stands behind the questions: with no scripted answer queued,
  // the asker shows the question (title and text in UTF-8) and returns the user's answer.
  using Asker = std::function<bool(const std::string& title, const std::string& text)>;
  void setAsker(Asker asker) { asker_ = std::move(asker); }
  // The answer to one question: the next scripted one, else the asker's, else the default.
  bool answer(const std::string& title, const std::string& text);

 private:
  LWMessageFuncs record_{};
  std::deque<bool> answers_;
  bool defaultAnswer_ = true;
  Asker asker_;
};

}  // namespace simhost
