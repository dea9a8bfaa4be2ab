#pragma once
// "Info Messages 2": error boxes and OK/Cancel questions. Answers are
// scripted by the caller; every message is logged with its text decoded
// from code page 932.

#include <deque>
#include <string>

#include "host/lw_messages.h"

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

 private:
  LWMessageFuncs record_{};
  std::deque<bool> answers_;
  bool defaultAnswer_ = true;
};

}  // namespace simhost
