/*
 * Asks the host's OK/Cancel question under the confirmation title with the "all right?" line, then
 * checks the caller's hold. An answer given after what the caller holds has ended is reported as
 * Gone.
 */
#include "host/modal_question.h"

#include <cstdio>

#include "host/messages.h"

ModalAnswer askOkCancel(const LWMessageFuncs* messages, const char* userName, const char* line1,
                        const ModalHold& hold) {
  if (messages == nullptr || messages->okCancel == nullptr) {
    return ModalAnswer::Cancel;
  }
  // A user name too long for the title is cut short by snprintf, not overflowed.
  char title[260];
  std::snprintf(title, sizeof title, hostText(kMessageConfirmTitle), userName);
  const bool ok = messages->okCancel(title, line1, hostText(kMessageAllRight)) != 0;
  if (!hold.intact()) {
    return ModalAnswer::Gone;
  }
  return ok ? ModalAnswer::Ok : ModalAnswer::Cancel;
}
