// The one way a command of xfer4 fails: a Failure thrown where the failure is found. It is
// caught in one place (run.cpp), which tells it in the words of the command that was
// running and ends xfer4 with its exit code. Outcomes from the layers below are turned into
// a Failure where xfer4 calls them.
#pragma once

#include <exception>
#include <string>

#include "xfer/base/xfer.h"

namespace xfer {

class Failure : public std::exception {
 public:
  enum class Kind {
    Told,      // the message is whole as it is
    Refused,   // the command cannot go on with what it was given
    DataFile,  // a data file or the data folder cannot be read
    Backup,    // the backup of the data files could not be made
  };

  static Failure Told(std::string message, int exitCode = kExitFailure);
  static Failure Refused(std::string what);
  // `number` is brelo4's error number, 0 where there is none.
  static Failure InDataFile(std::string file, int number, std::string what);
  static Failure OfBackup(std::string what);

  Kind kind() const { return kind_; }
  int exitCode() const { return exitCode_; }
  const std::string& file() const { return file_; }  // empty unless a data file is meant
  int number() const { return number_; }
  // What went wrong; for a data file "FILE: error N: WHAT" (without "error N" for 0).
  std::string text() const;
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  Failure(Kind kind, std::string what, int exitCode = kExitFailure, std::string file = {},
          int number = 0);

  Kind kind_;
  std::string what_;
  int exitCode_;
  std::string file_;
  int number_;
};

}  // namespace xfer
