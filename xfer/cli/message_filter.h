// The stream xfer4 writes its messages through: text taken from files (a CSV header, a
// link's target, a file name) reaches the terminal with its control bytes shown escaped
// (MessageText), while the line breaks of the messages stay.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace xfer {

class MessageFilter : public std::streambuf {
 public:
  explicit MessageFilter(std::ostream& target) : target_(target) {}
  ~MessageFilter() override;
  MessageFilter(const MessageFilter&) = delete;
  MessageFilter& operator=(const MessageFilter&) = delete;

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  enum class Upto { LastLine, WholeSequences, Everything };
  // Writes what is pending: the whole lines; on a flush also the open line but for a UTF-8
  // sequence still open at its end; at the end everything.
  void pass(Upto upto);

  std::ostream& target_;
  std::string pending_;  // the text after the last line break written
};

}  // namespace xfer
