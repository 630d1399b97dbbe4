// The text of the data files, which hold code page 437, as UTF-8 and back: what the stores
// and programs above records convert a field with. The table is the kit's, whose screen shows
// the same characters.
#pragma once

#include "kit/code_page.h"

namespace records {

using kit::Cp437ToUnicode;
using kit::Cp437ToUtf8;
using kit::UnicodeToCp437;

}  // namespace records
