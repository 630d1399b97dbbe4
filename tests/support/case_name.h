// Short names for the cases of a parameterised test, from the few words of each case's
// `name`: letters and digits are kept and anything else becomes '_'.
#pragma once

#include <cctype>
#include <string>

namespace testing_support {

struct CaseName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    std::string name = info.param.name;
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
  }
};

}  // namespace testing_support
