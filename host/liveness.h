#pragma once
// Liveness: whether an object is still there after a call that may have ended
// it. A modal run (a dialog, a question, a menu) hands control to the host,
// and the host goes on processing what the user does meanwhile: a scene edit,
// the server removed, the scene closed may destroy any instance, its items or
// the objects it links. A handler that opens a modal run takes a ModalHold on
// everything it holds before the run and, when the hold is broken afterwards,
// returns at once: no command, no message, no member touched.

#include <initializer_list>
#include <memory>
#include <vector>

class Liveness {
 public:
  // A weak view of one object's token; alive until the object is destroyed.
  class Watch {
   public:
    Watch() = default;
    bool alive() const { return !token_.expired(); }

   private:
    friend class Liveness;
    explicit Watch(std::weak_ptr<const char> token) : token_(std::move(token)) {}
    std::weak_ptr<const char> token_;
  };

  Liveness() : token_(std::make_shared<const char>('\0')) {}
  // Every object has a token of its own: a copy is another object.
  Liveness(const Liveness& /*other*/) : Liveness() {}
  Liveness& operator=(const Liveness& /*other*/) { return *this; }

  Watch watch() const { return Watch(token_); }

 private:
  std::shared_ptr<const char> token_;
};

// What a handler holds across one modal run, taken before it.
class ModalHold {
 public:
  // Null entries are skipped (an object the handler does not hold this time).
  ModalHold(std::initializer_list<const Liveness*> held) {
    watches_.reserve(held.size());
    for (const Liveness* object : held) {
      if (object != nullptr) watches_.push_back(object->watch());
    }
  }
  // True when every held object outlived the run.
  bool intact() const {
    for (const Liveness::Watch& watch : watches_) {
      if (!watch.alive()) return false;
    }
    return true;
  }

 private:
  std::vector<Liveness::Watch> watches_;
};

// The answer to a modal question, with the case where the asker has gone.
enum class ModalAnswer { Ok, Cancel, Gone };
