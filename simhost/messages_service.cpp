#include "simhost/messages_service.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "simhost/host.h"

namespace simhost {

std::string decodeCp932(const char* text) {
  if (!text) return {};
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string out;
  std::vector<char> in(text, text + std::strlen(text));
  char* src = in.data();
  std::size_t left = in.size();
  char buf[256];
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += '?';  // undecodable byte
      ++src;
      --left;
    }
  }
  iconv_close(cd);
  return out;
}

namespace {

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
