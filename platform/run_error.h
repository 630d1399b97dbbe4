// Ending the program on a file error: "Runtime error N at PLACE." and exit code N.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Error numbers of file operations.
namespace err {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr int TooManyOpenFiles = 4;
constexpr int NotEnoughMemory = 8;
constexpr int ShortRead = 100;   // a read returned fewer bytes than a record
constexpr int ShortWrite = 101;  // a write wrote fewer bytes than a record
constexpr int NotOpen = 103;
}  // namespace err

// The error number closest to a system error (errno) of finding, opening, reading or
// closing a file; one the list does not name is a denied access.
int ErrorNumberOf(int errnoValue);

// Thrown by a checked operation; the program's entry catches it after the terminal is
// restored, prints message() on a line of its own and exits with code().
class RunError : public std::runtime_error {
 public:
  RunError(int code, std::string place);
  int code() const { return code_; }
  const std::string& place() const { return place_; }
  std::string message() const;  // "Runtime error N at PLACE."

 private:
  int code_;
  std::string place_;
};

// The pending error of unchecked file operations: a failure is remembered (a later failure
// replaces it) and ends the program at the next checked operation.
class PendingError {
 public:
  void fail(int code, std::string place);
  bool pending() const { return code_ != 0; }
  int code() const { return code_; }
  const std::string& place() const { return place_; }
  // Throws RunError for the pending failure, if any.
  void check() const;

 private:
  int code_ = 0;
  std::string place_;
};

}  // namespace platform
