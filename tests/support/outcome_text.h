// An outcome as one string for a test to compare: its failure's message, empty on success.
#pragma once

#include <string>

#include "platform/outcome.h"

namespace testing_support {

template <typename T>
std::string MessageOf(const platform::Outcome<T>& outcome) {
  return outcome ? std::string() : outcome.message();
}

}  // namespace testing_support
