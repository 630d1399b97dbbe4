/*
 * Turns the billing settings into the texts of the form's fields and the typed texts back into
 * settings. The Item positions tie the directions together: the items, the texts written out and
 * the texts read back stand in the same order. Reading back goes field by field, stops at the
 * first one that holds no usable value and hands back the message for a box. The ranges are tested
 * there again, whatever the items themselves let through.
 */
#include "forms/billing_settings_fields.h"

#include <charconv>

#include "ledger/money.h"

namespace forms {

namespace {

// A plain enum, so that its names index the vectors directly. The order must match the list
// BillingSettingsItems returns, and SettingsFields takes its size from the last name, so an item
// added at the end has to change that size too.
enum Item : std::size_t { Closing, Grace, Block, BlockFee, SiblingDiscount, WeeklyWithout };

constexpr int kFieldCol = 42;

kit::ItemSpec Minutes(std::string label, int row, int helpId, std::string status,
                      long long minimum) {
  kit::ItemSpec item =
      kit::TextItem(std::move(label), kFieldCol, row, 3, helpId, std::move(status));
  item.kind = kit::ItemKind::Integer;
  item.minimum = minimum;
  // The largest number that three typed digits can hold.
  item.maximum = 999;
  item.eraseOnFirstKey = true;
  return item;
}

// Takes off spaces only, at both ends; a text of nothing but spaces gives an empty one. Number
// needs this because std::from_chars does not skip leading blanks.
std::string Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(' ') + 1 - begin));
}

// The whole text must be one number: "15" gives 15, while "15x" stops before its end and gives
// none, as do an empty text and a number too large for an int. A leading minus is read, so callers
// test the lower bound themselves.
std::optional<int> Number(std::string_view text) {
  const std::string t = Trimmed(text);
  int value = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || error != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// "1800" as the closing picture holds it: minutes after midnight.
std::optional<int> TimeOfDay(std::string_view digits) {
  // The space has to be refused here because Number trims: "1 30" would otherwise pass as 1:30.
  if (digits.size() != 4 || digits.find(' ') != std::string_view::npos) return std::nullopt;
  const auto hours = Number(digits.substr(0, 2));
  const auto minutes = Number(digits.substr(2, 2));
  if (!hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
  // "1800" gives 18 * 60 + 0 = 1080.
  return *hours * 60 + *minutes;
}

// Holds for 0 to 99 only, since each half must be a single digit; 7 gives "07".
std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

std::vector<kit::ItemSpec> BillingSettingsItems() {
  kit::ItemSpec closing = kit::PictureItem("~C~losing time", kFieldCol, 2, "##:##", 50,
                                           "The time the day care closes, HH:MM");
  kit::ItemSpec fee = kit::AmountItem("~F~ee per block", kFieldCol, 5, 5, 53,
                                      "Charged for each started block; 0.00: no fee");
  fee.noMinus = true;
  fee.eraseOnFirstKey = true;
  kit::ItemSpec discount = kit::AmountItem("~S~ibling discount %", kFieldCol, 6, 3, 54,
                                           "Off the tuition of each child after the first");
  discount.noMinus = true;
  discount.eraseOnFirstKey = true;
  kit::ItemSpec weekly = kit::TextItem("~W~eekly rate, week without visits", kFieldCol, 7, 1, 55,
                                       "Y: a weekly child pays every week; N: weeks it came");
  weekly.upperCase = true;
  // Both cases are accepted here, and SettingsOfFields reads both as well.
  weekly.accepts = [](std::string_view v) { return v == "Y" || v == "N" || v == "y" || v == "n"; };
  weekly.refusal = "Y or N";
  return {closing,
          Minutes("~G~race minutes", 3, 51, "Minutes after closing before a fee", 0),
          Minutes("~B~lock minutes", 4, 52, "A fee for every started block of minutes", 1),
          fee,
          discount,
          weekly};
}

std::vector<std::string> SettingsFields(const ledger::BillingSettings& settings) {
  std::vector<std::string> fields(WeeklyWithout + 1);
  // 1080 becomes "18" and "00", without the colon, because the picture's value is the digits
  // alone.
  fields[Closing] = TwoDigits(settings.closing / 60) + TwoDigits(settings.closing % 60);
  fields[Grace] = std::to_string(settings.grace);
  fields[Block] = std::to_string(settings.block);
  fields[BlockFee] = ledger::AmountText(settings.blockFee);
  // Hundredths of a percent have the same scale as cents, so the amount text serves for the
  // percent: 1050 is shown as 10.50.
  fields[SiblingDiscount] =
      ledger::AmountText(ledger::Money::Cents(static_cast<std::int64_t>(settings.siblingDiscount)));
  fields[WeeklyWithout] = settings.weeklyWithoutVisits ? "Y" : "N";
  return fields;
}

platform::Outcome<ledger::BillingSettings> SettingsOfFields(
    const std::vector<std::string>& fields) {
  ledger::BillingSettings settings;
  const auto closing = TimeOfDay(fields.at(Closing));
  if (!closing) return platform::Failure{"The closing time is no time of day (HH:MM)."};
  settings.closing = *closing;
  const auto grace = Number(fields.at(Grace));
  if (!grace || *grace < 0) return platform::Failure{"The grace is a number of minutes."};
  settings.grace = *grace;
  const auto block = Number(fields.at(Block));
  if (!block || *block < 1) return platform::Failure{"A block is at least 1 minute."};
  settings.block = *block;
  const auto fee = ledger::ParseAmount(Trimmed(fields.at(BlockFee)));
  if (!fee || *fee < ledger::Money()) return platform::Failure{"The fee per block is no amount."};
  settings.blockFee = *fee;
  // The percent with two decimals, kept in hundredths of a percent.
  const auto percent = ledger::ParseAmount(Trimmed(fields.at(SiblingDiscount)));
  // The percent was parsed as an amount, so 100 percent is 10000 cents; 100.01 is refused. The
  // lower bound also keeps the cast to an unsigned number below from wrapping.
  if (!percent || *percent < ledger::Money() || *percent > ledger::Money::Cents(10000))
    return platform::Failure{"The sibling discount is a percent from 0 to 100."};
  settings.siblingDiscount = static_cast<std::uint32_t>(percent->cents());
  const std::string weekly = Trimmed(fields.at(WeeklyWithout));
  if (weekly != "Y" && weekly != "y" && weekly != "N" && weekly != "n")
    return platform::Failure{"Y or N: whether a week without visits is billed."};
  settings.weeklyWithoutVisits = weekly == "Y" || weekly == "y";
  return settings;
}

}  // namespace forms
