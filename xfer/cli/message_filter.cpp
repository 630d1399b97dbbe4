#include "xfer/cli/message_filter.h"

#include "xfer/formats/field_text.h"

namespace xfer {

MessageFilter::~MessageFilter() {
  pass(Upto::Everything);
  target_.flush();
}

MessageFilter::int_type MessageFilter::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  pending_ += traits_type::to_char_type(ch);
  pass(Upto::LastLine);
  return ch;
}

std::streamsize MessageFilter::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, static_cast<std::size_t>(count));
  pass(Upto::LastLine);
  return count;
}

int MessageFilter::sync() {
  pass(Upto::WholeSequences);
  target_.flush();
  return target_ ? 0 : -1;
}

namespace {

// How many bytes at the end of `text` begin a UTF-8 sequence that is not whole yet.
std::size_t OpenSequence(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte >> 6) == 2) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

// Text is escaped once its UTF-8 sequences are whole: a sequence written in pieces is
// looked at as one.
void MessageFilter::pass(Upto upto) {
  std::size_t from = 0;
  for (std::size_t end; (end = pending_.find('\n', from)) != std::string::npos; from = end + 1)
    target_ << MessageText(std::string_view(pending_).substr(from, end - from)) << '\n';
  pending_.erase(0, from);
  if (upto == Upto::LastLine) return;
  const std::size_t keep = upto == Upto::WholeSequences ? OpenSequence(pending_) : 0;
  target_ << MessageText(std::string_view(pending_).substr(0, pending_.size() - keep));
  pending_.erase(0, pending_.size() - keep);
}

}  // namespace xfer
