/*
 * Builds failures through named makers, each fixing the kind and passing on the fields that go
 * with it, and words them on request in text().
 */
#include "xfer/base/failure.h"

#include <utility>

namespace xfer {

Failure::Failure(Kind kind, std::string what, int exitCode, std::string file, int number)
    : kind_(kind),
      what_(std::move(what)),
      exitCode_(exitCode),
      file_(std::move(file)),
      number_(number) {}

Failure Failure::Told(std::string message, int exitCode) {
  return Failure(Kind::Told, std::move(message), exitCode);
}

Failure Failure::Refused(std::string what) {
  return Failure(Kind::Refused, std::move(what));
}

Failure Failure::InDataFile(std::string file, int number, std::string what) {
  return Failure(Kind::DataFile, std::move(what), kExitFailure, std::move(file), number);
}

Failure Failure::OfBackup(std::string what) {
  return Failure(Kind::Backup, std::move(what));
}

// what() gives only the bare reason; here file "Printer.400", number 53 and reason "not found"
// become "Printer.400: error 53: not found".
std::string Failure::text() const {
  if (kind_ != Kind::DataFile) return what_;
  if (number_ == 0) return file_ + ": " + what_;
  return file_ + ": error " + std::to_string(number_) + ": " + what_;
}

}  // namespace xfer
