// The host's calls into a standard control: the event function when the user
// changes it, and the data adapters of lists, popups and trees, which ask the
// control's owner through the event handler.

#include "panel/standard_control.h"
#include "panel/standard_kinds.h"

void StandardControl::onHostEvent(LWControl* /*control*/, void* userData) noexcept {
  auto* self = static_cast<StandardControl*>(userData);
  if (self == nullptr) {
    return;
  }
  try {
    self->raiseEvent();
  } catch (...) {
    // Nothing may cross back into the host; the event is lost.
  }
}

bool StandardControl::readEventValue() {
  switch (typeCode_) {
    case STANDARD_CUSTOM_POPUP:
    case STANDARD_LIST_BOX:
    case STANDARD_MULTI_LIST_BOX:
    case STANDARD_TREE: {
      event_.question = {};
      event_.question.code = QUESTION_CHOSEN;
      int chosen = 0;
      getValue(&chosen);
      event_.question.first = chosen;
      return false;
    }
    case STANDARD_ITEM_LIST:
      getValue(nullptr);
      return false;
    case STANDARD_EDIT:
    case STANDARD_INFO:
      if (!text_.empty()) {
        getValue(text_.data());
      }
      return false;
    default:
      getValue(&event_);
      return true;
  }
}

void StandardControl::raiseEvent() {
  const int kind = valueKindOf(typeCode_);
  const bool clamping = (flags_ & (CONTROL_CLAMP_MIN | CONTROL_CLAMP_MAX)) != 0;
  // Only a value that sits in the event area can be clamped and shown again.
  if (readEventValue() && clamping && (kind == VALUE_INT || kind == VALUE_REAL)) {
    putValue(&event_, &event_);
  }
  if ((flags_ & CONTROL_KEEP_BOUND) != 0) {
    getValue(nullptr);
  }
  if (handler_ != nullptr) {
    handler_(this, handlerData_, &event_);
  }
}

std::intptr_t StandardControl::ask(int code, std::intptr_t first, std::intptr_t second, std::intptr_t* inOut) {
  event_.question = {};
  event_.question.code = code;
  event_.question.first = first;
  event_.question.second = second;
  event_.question.inOut = inOut != nullptr ? *inOut : 0;
  if (handler_ == nullptr) {
    return 0;
  }
  handler_(this, handlerData_, &event_);
  if (inOut != nullptr) {
    *inOut = event_.question.inOut;
  }
  return event_.question.result;
}

// ---------------------------------------------------------------- data adapters

// The host may ask before it has the control's user data; such questions get 0.

int StandardControl::dataCount(void* data) noexcept {
  auto* self = static_cast<StandardControl*>(data);
  try {
    return self != nullptr ? static_cast<int>(self->ask(QUESTION_COUNT, 0, 0, nullptr)) : 0;
  } catch (...) {
    return 0;
  }
}

const char* StandardControl::dataName(void* data, int index) noexcept {
  auto* self = static_cast<StandardControl*>(data);
  try {
    return self != nullptr ? reinterpret_cast<const char*>(self->ask(QUESTION_TEXT, index, 0, nullptr)) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

const char* StandardControl::dataCell(void* data, int row, int column) noexcept {
  auto* self = static_cast<StandardControl*>(data);
  try {
    return self != nullptr ? reinterpret_cast<const char*>(self->ask(QUESTION_TEXT, row, column, nullptr)) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

int StandardControl::dataColumnWidth(void* data, int column) noexcept {
  auto* self = static_cast<StandardControl*>(data);
  if (self == nullptr) {
    return 0;
  }
  if (self->handler_ == nullptr) {
    // The described table answers for an owner that does not; it ends with 0.
    return self->columnWidths_ != nullptr && column >= 0 ? self->columnWidths_[column] : 0;
  }
  try {
    return static_cast<int>(self->ask(QUESTION_COLUMN, 0, column, nullptr));
  } catch (...) {
    return 0;
  }
}

const char* StandardControl::dataNodeInfo(void* data, void* node, int* flags) noexcept {
  auto* self = static_cast<StandardControl*>(data);
  if (self == nullptr) {
    return nullptr;
  }
  try {
    std::intptr_t inOut = flags != nullptr ? *flags : 0;
    const std::intptr_t text = self->ask(QUESTION_TEXT, reinterpret_cast<std::intptr_t>(node), 0, &inOut);
    if (flags != nullptr) {
      *flags = static_cast<int>(inOut);
    }
    return reinterpret_cast<const char*>(text);
  } catch (...) {
    return nullptr;
  }
}

int StandardControl::dataChildCount(void* data, void* node) noexcept {
  auto* self = static_cast<StandardControl*>(data);
  try {
    return self != nullptr
               ? static_cast<int>(self->ask(QUESTION_COUNT, reinterpret_cast<std::intptr_t>(node), 0, nullptr))
               : 0;
  } catch (...) {
    return 0;
  }
}

void* StandardControl::dataChild(void* data, void* node, int index) noexcept {
  auto* self = static_cast<StandardControl*>(data);
  try {
    return self != nullptr
               ? reinterpret_cast<void*>(self->ask(QUESTION_COLUMN, reinterpret_cast<std::intptr_t>(node), index, nullptr))
               : nullptr;
  } catch (...) {
    return nullptr;
  }
}
