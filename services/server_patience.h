// brelo4's patience with a database server that keeps a call waiting: after a few quiet
// seconds a box says that the server does not answer, and Esc gives the call up (what was
// not committed then is not stored). The box goes once the server answers.
#pragma once

#include <chrono>
#include <memory>

#include "kit/hidden_cursor.h"
#include "kit/ui.h"
#include "kit/window.h"
#include "store/patience.h"

namespace services {

class ServerPatience : public store::Patience {
 public:
  static constexpr std::chrono::milliseconds kQuietBeforeAsking{3000};

  explicit ServerPatience(kit::Ui& ui, std::chrono::milliseconds quiet = kQuietBeforeAsking)
      : ui_(ui), quiet_(quiet) {}

  bool keepWaiting(std::chrono::milliseconds waited) override;
  void waitOver() override;

 private:
  kit::Ui& ui_;
  std::chrono::milliseconds quiet_;
  // The box while it is shown, and the cursor hidden under it.
  struct Box {
    kit::HiddenCursor cursor;
    kit::Window window;
  };
  std::unique_ptr<Box> box_;
  bool shown_ = false;  // the screen was shown during the wait in hand
};

}  // namespace services
