/*
 * Maps system errors to the program's error numbers and holds a failure until check() throws it as
 * a RunError.
 */
#include "platform/run_error.h"

#include <cerrno>
#include <utility>

namespace platform {

namespace {
std::string RunErrorText(int code, const std::string& place) {
  return "Runtime error " + std::to_string(code) + " at " + place + ".";
}
}  // namespace

int ErrorNumberOf(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return err::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return err::PathNotFound;
    case EMFILE:
    case ENFILE:
      return err::TooManyOpenFiles;
    case ENOMEM:
      return err::NotEnoughMemory;
    // Even an errno of 0 ends here, so the result is never 0, which pending() takes as no failure.
    default:
      return err::AccessDenied;
  }
}

// The base is initialised first, so the message is built before place is moved from.
RunError::RunError(int code, std::string place)
    : std::runtime_error(RunErrorText(code, place)), code_(code), place_(std::move(place)) {}

std::string RunError::message() const {
  return what();
}

void PendingError::fail(int code, std::string place) {
  code_ = code;
  place_ = std::move(place);
}

void PendingError::check() const {
  // Throwing does not clear code_, so a further check() throws the same error again.
  if (pending()) throw RunError(code_, place_);
}

}  // namespace platform
