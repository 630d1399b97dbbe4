/*
 * Checks that PictureMerge puts the characters of a value into the # places of a picture and keeps
 * the other characters as they stand.
 */
#include "records/picture.h"

#include <gtest/gtest.h>

namespace records {
namespace {

TEST(PictureMerge, FillsPlaceholdersInOrder) {
  struct Case {
    std::string_view value, picture, expected;
  };
  const Case cases[] = {
      {"05141990", kDatePicture, "05/14/1990"},
      {"051419", kDatePicture, "05/14/19  "},
      {"", kDatePicture, "  /  /    "},
      {"                                ", kDatePicture, "  /  /    "},
      {"0105199", kDatePicture, "01/05/199 "},
      {"12345678", kPhonePicture, "1-(234)-567-8   "},
      {"15551234567", kPhonePicture, "1-(555)-123-4567"},
      {"4951812345", kZipPicture, "49518"},
      {"123456789", kSsnPicture, "123-45-6789"},
      {"05141990", "##-##-####", "05-14-1990"},
  };
  // A short value leaves the remaining places blank but keeps the punctuation; a long one is cut,
  // as 4951812345 becomes 49518.
  for (const Case& c : cases) {
    EXPECT_EQ(PictureMerge(c.value, c.picture), c.expected) << c.value << " in " << c.picture;
  }
  // The third argument replaces the space as filler.
  EXPECT_EQ(PictureMerge("12", kZipPicture, '_'), "12___");
}

}  // namespace
}  // namespace records
