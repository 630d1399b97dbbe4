// A centred box that asks a question: lines of text and two buttons below them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/ui.h"

namespace services {

struct Question {
  std::string_view title;          // in the top border, e.g. " NOT SAVED "
  std::vector<std::string> lines;  // each with a blank either side
  std::string_view first;          // the buttons' labels, a letter between tildes: Alt with
  std::string_view second;         // that letter presses the button too
};

enum class Answer { First, Second, Escaped };

Answer Ask(kit::Ui& ui, const Question& question);

}  // namespace services
