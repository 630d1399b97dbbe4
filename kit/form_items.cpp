/*
 * Builds the item rows of a form by kind. TextItem fills the parts the kinds share, and the other
 * builders start from its result, then change the kind and add their own fields. Whatever a
 * builder leaves alone keeps its ItemSpec default.
 */
#include "kit/form.h"

namespace kit {

ItemSpec TextItem(std::string label, int col, int row, int width, int helpId, std::string status) {
  ItemSpec item;
  item.kind = ItemKind::Text;
  item.label = std::move(label);
  item.col = col;
  item.row = row;
  item.width = width;
  item.helpId = helpId;
  item.status = std::move(status);
  return item;
}

ItemSpec PictureItem(std::string label, int col, int row, std::string_view picture, int helpId,
                     std::string status) {
  // One cell per picture character, literals included: "##/##/####" gives a width of 10.
  ItemSpec item = TextItem(std::move(label), col, row, static_cast<int>(picture.size()), helpId,
                           std::move(status));
  item.kind = ItemKind::Picture;
  item.picture = std::string(picture);
  return item;
}

ItemSpec AmountItem(std::string label, int col, int row, int integerDigits, int helpId,
                    std::string status) {
  // The 3 extra cells hold the point and two decimals: 5 whole digits give 8 cells, as in
  // "12345.67".
  ItemSpec item =
      TextItem(std::move(label), col, row, integerDigits + 3, helpId, std::move(status));
  item.kind = ItemKind::Amount;
  item.integerDigits = integerDigits;
  item.decimals = 2;
  return item;
}

ItemSpec ButtonItem(std::string label, int col, int row, int result, int hotKey, int helpId,
                    std::string status) {
  ItemSpec item = TextItem(std::move(label), col, row, 0, helpId, std::move(status));
  item.kind = ItemKind::Button;
  item.result = result;
  item.hotKey = hotKey;
  return item;
}

}  // namespace kit
