/*
 * Merges stored characters into a picture: "0315" in "##/##/####" gives "03/15/" followed by four
 * pad characters.
 */
#include "records/picture.h"

namespace records {

std::string PictureMerge(std::string_view value, std::string_view picture, char pad) {
  std::string out;
  out.reserve(picture.size());
  std::size_t next = 0;
  for (char c : picture) {
    if (c != '#') {
      out += c;
    } else if (next < value.size()) {
      out += value[next++];
    } else {
      out += pad;
    }
  }
  return out;
}

}  // namespace records
