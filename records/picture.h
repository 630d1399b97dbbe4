// Picture digits: dates, phones and zips are stored as only the characters typed into the
// '#' positions of their picture and shown by merging them back.
#pragma once

#include <string>
#include <string_view>

namespace records {

inline constexpr std::string_view kDatePicture = "##/##/####";
inline constexpr std::string_view kPhonePicture = "#-(###)-###-####";
inline constexpr std::string_view kZipPicture = "#####";
inline constexpr std::string_view kSsnPicture = "###-##-####";

// '#' takes the next value character or `pad` once the value is used up; other picture
// characters are copied; leftover value characters are dropped. Result as long as picture.
std::string PictureMerge(std::string_view value, std::string_view picture, char pad = ' ');

}  // namespace records
