// What a program does while its store's server keeps a call waiting: a workstation shows a
// box after a few seconds and lets the user give the call up; a program without one waits.
#pragma once

#include <chrono>

namespace store {

class Patience {
 public:
  virtual ~Patience() = default;
  // Called about every tenth of a second while the server has not answered a call, with how
  // long the call has waited; may itself take a tenth of a second (looking at the keyboard).
  // False gives the call up.
  virtual bool keepWaiting(std::chrono::milliseconds waited) = 0;
  // The call that keepWaiting was asked about is over: answered or given up.
  virtual void waitOver() = 0;
};

}  // namespace store
