/*
 * Gives the module its message record, whose functions log each text through the current host
 * after decoding it to UTF-8; with no current host a message is dropped and a question answers 0
 * (Cancel). A question's answer comes from answer(): a queued scripted answer first, then the
 * asker, then the default answer.
 */
#include "simhost/messages_service.h"

#include "simhost/code_page.h"
#include "simhost/host.h"

namespace simhost {

std::string decodeCp932(const char* text) { return hostTextToUtf8(text); }

namespace {

// The second line is optional: ("Saved", null) gives "Saved", ("Saved", "3 items") gives "Saved /
// 3 items".
std::string joined(const char* a, const char* b) {
  std::string s = decodeCp932(a);
  if (b) s += " / " + decodeCp932(b);
  return s;
}

void error(const char* line1, const char* line2) {
  if (Host* h = Host::current()) h->log("error", joined(line1, line2));
}

void info(const char* line1, const char* line2) {
  if (Host* h = Host::current()) h->log("info", joined(line1, line2));
}

void warning(const char* line1, const char* line2) {
  if (Host* h = Host::current()) h->log("warning", joined(line1, line2));
}

// The log line records the answer given, so a script can check which questions were asked and how
// they were answered; the module sees 1 for OK and 0 for Cancel.
int okCancel(const char* title, const char* line1, const char* line2) {
  Host* h = Host::current();
  if (!h) return 0;
  const std::string text = joined(line1, line2);
  const bool ok = h->messages().answer(decodeCp932(title), text);
  h->log("question", decodeCp932(title) + ": " + text + (ok ? " -> OK" : " -> Cancel"));
  return ok ? 1 : 0;
}

}  // namespace

MessageService::MessageService() {
  record_.info = info;
  record_.error = error;
  record_.warning = warning;
  record_.okCancel = okCancel;
}

bool MessageService::answer(const std::string& title, const std::string& text) {
  // Once an asker is set, it answers every question that finds the queue empty, so the default
  // answer is never used.
  if (answers_.empty() && asker_) return asker_(title, text);
  return nextAnswer();
}

bool MessageService::nextAnswer() {
  if (answers_.empty()) return defaultAnswer_;
  const bool ok = answers_.front();
  answers_.pop_front();
  return ok;
}

}  // namespace simhost
