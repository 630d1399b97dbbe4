// The days of a week a child's live tuition charges bill, the line that names them, and what
// an invoice's own charge bills.
#include "billing/billed_days.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "billing/invoice_accounts.h"

namespace {

using billing::WeekDays;
using ledger::ChargeKind;
using ledger::Entry;
using ledger::EntryKind;
using ledger::Money;
using platform::CalendarDate;

// A day in the middle of the week, so the code under test has to find that week's Monday and
// Sunday itself.
constexpr CalendarDate kFriday{1996, 10, 4};  // of the week Mon 09/30 .. Sun 10/06

// The entry is dated on the last day billed, and its own amount and the billed amount are both
// 10.00. The number matters only where a reversal has to point back at the charge.
Entry Charge(std::uint32_t number, const std::string& child, CalendarDate from,
             CalendarDate through, ChargeKind kind = ChargeKind::Tuition) {
  Entry e;
  e.number = number;
  e.date = through;
  e.kind = EntryKind::Charge;
  e.child = child;
  e.amount = Money::Cents(1000);
  e.billed = ledger::Billed{kind, child, from, through, e.amount};
  return e;
}

// Carries no billed days of its own: `reverses` is the one link to the charge whose days it frees,
// so it must equal the number given to Charge.
Entry ReversalOf(std::uint32_t number, std::uint32_t reverses) {
  Entry e;
  e.number = number;
  e.kind = EntryKind::Reversal;
  e.child = "AMY SMITH";
  e.amount = Money::Cents(-1000);
  e.reverses = reverses;
  return e;
}

// Monday first: "MTW...." for the days billed.
std::string Days(const WeekDays& billed) {
  std::string out;
  // T stands for Tuesday and Thursday and S for Saturday and Sunday; the position tells them
  // apart, which is why unbilled days keep a dot.
  for (std::size_t d = 0; d < billed.size(); ++d) out += billed[d] ? "MTWTFSS"[d] : '.';
  return out;
}

// The days a line "Billed: Mon Tue-Thu Fr" names; none when it says something else.
WeekDays DaysNamed(std::string_view line) {
  constexpr std::string_view kNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  const auto day = [&](std::string_view name) -> std::optional<std::size_t> {
    for (std::size_t d = 0; d < 7; ++d)
      if (name.size() >= 2 && kNames[d].substr(0, name.size()) == name) return d;
    return std::nullopt;
  };
  WeekDays named{};
  // An empty line also ends here with no day named, the same result as a line that cannot be read.
  if (!line.starts_with("Billed: ")) return {};
  line.remove_prefix(8);
  while (!line.empty()) {
    const std::string_view token = line.substr(0, line.find(' '));
    // The last token has no blank after it, so the step is held to what is left; remove_prefix
    // past the end is undefined.
    line.remove_prefix(std::min(line.size(), token.size() + 1));
    const std::size_t dash = token.find('-');
    const auto first = day(token.substr(0, dash));
    // Without a dash the token is a range of one day. "Mo-We" gives 0 and 2 and so marks Monday,
    // Tuesday and Wednesday.
    const auto last = dash == token.npos ? first : day(token.substr(dash + 1));
    if (!first || !last) return {};
    for (std::size_t d = *first; d <= *last; ++d) named[d] = true;
  }
  return named;
}

TEST(BilledDays, LiveTuitionChargesOfTheChildCoverTheirDays) {
  // The entry names an account and no child, so only the child inside `billed` ties Saturday to
  // AMY SMITH.
  Entry payerPart = Charge(7, "AMY SMITH", {1996, 10, 5}, {1996, 10, 5});
  payerPart.child.clear();
  payerPart.account = "COUNTY";
  payerPart.billed->payerPart = true;
  // The opposite of the payer's part: here the entry's own child is AMY SMITH and only `billed`
  // has the other name, and Tuesday must still count.
  Entry renamed = Charge(9, "AMY SMITH", {1996, 10, 1}, {1996, 10, 1});
  renamed.billed->child = "AMY JONES";  // the name it was billed under
  Entry plain = Charge(8, "AMY SMITH", {1996, 10, 6}, {1996, 10, 6});
  plain.billed.reset();  // a charge typed on the account bills no day
  // Charges that reach past the week are cut to it: 09/26 to 10/01 leaves Monday and Tuesday,
  // 10/06 to 10/09 only Sunday.
  const struct {
    const char* what;
    std::vector<Entry> entries;
    const char* days;
  } cases[] = {
      {"none", {}, "......."},
      {"Mon to Wed", {Charge(1, "AMY SMITH", {1996, 9, 30}, {1996, 10, 2})}, "MTW...."},
      {"from last week", {Charge(1, "AMY SMITH", {1996, 9, 26}, {1996, 10, 1})}, "MT....."},
      {"into next week", {Charge(1, "AMY SMITH", {1996, 10, 6}, {1996, 10, 9})}, "......S"},
      {"another week", {Charge(1, "AMY SMITH", {1996, 9, 23}, {1996, 9, 29})}, "......."},
      {"two charges",
       {Charge(1, "AMY SMITH", {1996, 9, 30}, {1996, 9, 30}),
        Charge(2, "AMY SMITH", {1996, 10, 2}, {1996, 10, 3})},
       "M.WT..."},
      {"the name in another case",
       {Charge(1, "amy smith", {1996, 10, 4}, {1996, 10, 4})},
       "....F.."},
      {"another child", {Charge(1, "BEN JONES", {1996, 9, 30}, {1996, 10, 6})}, "......."},
      {"a discount",
       {Charge(1, "AMY SMITH", {1996, 9, 30}, {1996, 10, 6}, ChargeKind::Discount)},
       "......."},
      {"reversed",
       {Charge(1, "AMY SMITH", {1996, 9, 30}, {1996, 10, 2}), ReversalOf(2, 1)},
       "......."},
      {"reversed, then billed again",
       {Charge(1, "AMY SMITH", {1996, 9, 30}, {1996, 10, 2}), ReversalOf(2, 1),
        Charge(3, "AMY SMITH", {1996, 10, 1}, {1996, 10, 1})},
       ".T....."},
      {"a payer's part", {payerPart}, ".....S."},
      {"no billed days", {plain}, "......."},
      {"billed before a rename", {renamed}, ".T....."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Days(billing::BilledDays(c.entries, "AMY SMITH", kFriday)), c.days) << c.what;
}

TEST(BilledDaysLine, NamesTheDaysWithinTheWidth) {
  const auto days = [](std::string_view marks) {
    WeekDays billed{};
    // Only the dot is significant, and each string needs all seven places.
    for (std::size_t d = 0; d < billed.size(); ++d) billed[d] = marks[d] != '.';
    return billed;
  };
  // "Billed: " leaves 14 of the 22 columns. Three full names take 11 and fit; four take 15, so the
  // names shrink to two letters or a run is joined: "Mo Tu Th Fr Su" fills the 14 exactly.
  const struct {
    const char* days;
    const char* line;
  } cases[] = {
      {".......", ""},
      {"MTW....", "Billed: Mon Tue Wed"},
      {"M...F..", "Billed: Mon Fri"},
      {"MTWT...", "Billed: Mon-Thu"},
      {"MTWTFSS", "Billed: Mon-Sun"},
      {"MT.TF.S", "Billed: Mo Tu Th Fr Su"},
      {"M.W.F.S", "Billed: Mo We Fr Su"},
      {"MTW.FSS", "Billed: Mo-We Fr-Su"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(billing::BilledDaysLine(days(c.days), 22), c.line) << c.days;

  // Whatever days are billed, the line in the window's 22 columns names exactly those.
  for (unsigned set = 1; set < 128; ++set) {
    WeekDays billed{};
    for (std::size_t d = 0; d < billed.size(); ++d) billed[d] = (set >> d) & 1;
    EXPECT_EQ(DaysNamed(billing::BilledDaysLine(billed, 22)), billed) << Days(billed);
  }
}

// A charge holds one unbroken span, so Wednesday's 0.00 between Tuesday and Thursday falls inside
// it. Zero hours never start or end the span, and with no hours at all it runs Monday to Sunday.
TEST(InvoiceBilled, TheFirstToTheLastDayWithHoursOrTheWholeWeek) {
  const struct {
    const char* what;
    std::array<std::string, 7> hours;
    CalendarDate from, through;
  } cases[] = {
      {"Tue and Thu", {"", "4.25", "0.00", "2.00", "", "", ""}, {1996, 10, 1}, {1996, 10, 3}},
      {"Mon only", {"8", "", "", "", "", "", ""}, {1996, 9, 30}, {1996, 9, 30}},
      {"Sun only", {"", "", "", "", "", "", "1.5"}, {1996, 10, 6}, {1996, 10, 6}},
      {"by the week", {}, {1996, 9, 30}, {1996, 10, 6}},
      {"all zero", {"0", "0.00", "", "", "", "", ""}, {1996, 9, 30}, {1996, 10, 6}},
  };
  for (const auto& c : cases) {
    const ledger::Billed billed =
        billing::InvoiceBilled("AMY SMITH", c.hours, kFriday, Money::Cents(1234));
    EXPECT_EQ(billed, (ledger::Billed{ChargeKind::Tuition, "AMY SMITH", c.from, c.through,
                                      Money::Cents(1234)}))
        << c.what;
  }
}

// A day must have hours, be billed now and not have been billed before. Monday was billed already,
// Wednesday is blank, Thursday is not billed and Friday's hours are zero, which leaves Tuesday.
TEST(BilledMeanwhile, TheDaysWithHoursBilledSinceTheWindowOpened) {
  const WeekDays before{true, false, false, false, false, false, false};
  const WeekDays now{true, true, true, false, true, false, false};
  const std::array<std::string, 7> hours{"8", "4.25", "", "2", "0.00", "", ""};
  const WeekDays meanwhile = billing::BilledMeanwhile(hours, before, now);
  EXPECT_EQ(Days(meanwhile), ".T.....");
  EXPECT_EQ(billing::DayNames(meanwhile), "Tue");
  // With nothing billed since the window opened, even days that have hours and are billed do not
  // count.
  EXPECT_EQ(Days(billing::BilledMeanwhile(hours, now, now)), ".......");
}

// The charge comes first and the payment second. Hours on Tuesday alone, in the week of
// `hoursWeek`, give a span of 10/01 to 10/01, and the padded "  10.63" becomes 1063 cents.
TEST(InvoiceEntries, TheChargeBillsTheInvoicesDaysAndThePaymentNone) {
  billing::InvoiceValues invoice;
  invoice.amountDue = "  10.63";
  invoice.amountPaid = "5";
  invoice.weekdayHours = {"", "4.25", "", "", "", "", ""};
  invoice.hoursWeek = kFriday;
  const auto entries = billing::InvoiceEntries({}, "AMY SMITH", invoice, kFriday);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(
      entries[0].billed,
      (ledger::Billed{
          ChargeKind::Tuition, "AMY SMITH", {1996, 10, 1}, {1996, 10, 1}, Money::Cents(1063)}));
  EXPECT_FALSE(entries[1].billed);
}

}  // namespace
