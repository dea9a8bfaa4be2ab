#pragma once
// The module's OK/Cancel question ("%s - 確認", a first line, "よろしいですか.")
// asked as a modal run: the caller says what it holds, and hears Gone when
// any of it ended while the question was open.

#include "host/liveness.h"
#include "lwsdk/lw_messages.h"

// userName goes into the title. Cancel without the messages service (nobody
// to agree).
ModalAnswer askOkCancel(const LWMessageFuncs* messages, const char* userName, const char* line1,
                        const ModalHold& hold);
