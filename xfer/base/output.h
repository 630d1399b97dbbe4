// Where a command's result goes: standard output, or the file -o names. The result is
// handed on in large pieces as it is made. A plain file is written beside its place and
// renamed over it once complete; a FIFO or device is written to, never replaced; no name
// the folder's programs own is ever taken.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "xfer/base/commands.h"

namespace xfer {

// The result being made: text appended here is handed on whenever a piece is full. The
// first error to hand it on stops the rest and is kept.
class Output {
 public:
  using Sink = std::function<int(std::string_view)>;  // 0, or the errno of the failure
  explicit Output(Sink sink) : sink_(std::move(sink)) { held_.reserve(kPiece); }

  Output& operator<<(std::string_view text) {
    if (text.size() >= kPiece) {
      handOn();
      if (error_ == 0) error_ = sink_(text);
      return *this;
    }
    held_ += text;
    if (held_.size() >= kPiece) handOn();
    return *this;
  }
  Output& operator<<(char ch) {
    held_ += ch;
    if (held_.size() >= kPiece) handOn();
    return *this;
  }
  // Hands on what is held; returns the first error (0 when none).
  int finish() {
    handOn();
    return error_;
  }

 private:
  static constexpr std::size_t kPiece = 1 << 16;
  void handOn() {
    if (error_ == 0 && !held_.empty()) error_ = sink_(held_);
    held_.clear();
  }

  Sink sink_;
  std::string held_;
  int error_ = 0;
};

// Makes the result into the output; false when it made none (after saying why), so that
// nothing is delivered.
using OutputMaker = std::function<bool(Output&)>;

// Writes what `make` makes to `path`; false when it made nothing, and a plain file is left
// as it was. Through a symbolic link, what the link points to is written (a plain file
// replaced, the link kept).
platform::Outcome<bool> WriteFileAsMade(const std::filesystem::path& path, const OutputMaker& make);
// Writes `bytes` whole to `path`, as WriteFileAsMade does.
platform::Outcome<> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// The command's result, as made, to -o FILE or standard output; returns the exit code
// (kExitFailure when nothing was made).
int DeliverOutput(const Invocation& run, const OutputMaker& make);
int DeliverOutput(const Invocation& run, std::string_view bytes);

}  // namespace xfer
