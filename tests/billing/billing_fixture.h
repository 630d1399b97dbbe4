// The invoice without a terminal: scripted keys, a printer in memory, a fixed clock and a
// fresh working directory holding the child file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "billing/billing.h"
#include "billing/invoice.h"
#include "kit/keys.h"
#include "records/child_record.h"
#include "records/real48.h"
#include "services/colours.h"
#include "services/services.h"
#include "tests/support/app_rig.h"
#include "tests/support/golden.h"
#include "tests/support/sample_records.h"

namespace billing_test {

namespace key = kit::key;

using testing_support::Bytes;

inline records::NotesRecord Notes() {
  records::NotesRecord n;
  n.setCut(records::notes::line(1), "THANK YOU FOR YOUR PAYMENT");
  n.setCut(records::notes::line(2), "CLOSED ON LABOR DAY");
  n.setCut(records::notes::line(3), "");
  n.setCut(records::notes::line(4), "PAYMENT IS DUE ON MONDAYS");
  return n;
}

// A new child as the child form stores one, with a rate and a unit.
inline records::ChildRecord Child(const std::string& name, long double rate,
                                  const std::string& unit, long double balanceOwed = 0) {
  records::ChildRecord c = records::ChildRecord::NewChild();
  c.setPadded(records::child::childName, name);
  c.setRateAmount(records::RoundToReal48(rate));
  c.setCut(records::child::ratePer, unit);
  if (balanceOwed != 0) c.setBalanceOwed(records::RoundToReal48(balanceOwed));
  return c;
}

// Payment slot k as an earlier invoice wrote it, counted in paymentCount.
inline void AddPayment(records::ChildRecord& c, const std::string& date, long double paid) {
  const auto k = static_cast<std::int16_t>(c.paymentCount() + 1);
  c.setPaymentCount(k);
  auto slot = c.slot(k);
  records::StoreCut(slot, records::payment::entryDate, date);
  records::StoreCut(slot, records::payment::periodFrom, "");
  records::StoreCut(slot, records::payment::periodThrough, "");
  for (std::size_t d = 0; d < records::kWeekdays; ++d)
    records::StoreSingle(slot, records::payment::hours + 4 * d, 0.0f);
  records::StoreReal48(slot, records::payment::amountPaid, paid);
  c.setPaidYearToDate(c.paidYearToDate() + records::RoundToReal48(paid));
}

class BillingTest : public testing::Test, public testing_support::AppRig {
 protected:
  explicit BillingTest(bool colours = true) : AppRig(colours, {1996, 9, 30, 10, 30, 0}) {
    services::SetUpColours(ui);
    services::DrawFrame(ui);
    state.provider = testing_support::SampleProvider(true);
    state.notes = Notes();
  }

  // The children as start-up finds them: in the child file and loaded into the roster.
  void haveChildren(std::initializer_list<records::ChildRecord> children) {
    std::string file;
    for (const records::ChildRecord& c : children) file += Bytes(c);
    dir.writeFile("BRELOINF.400", file);
    readChildren();
  }
  std::string childFile() const { return dir.readFile("BRELOINF.400"); }

  // The invoice command as the menu runs it: chosen with Enter.
  void invoice() {
    ui.setLastKey(key::Enter);
    billing::RunInvoice(state);
  }
  // The weekly-hours window filled in and left with Continue.
  void enterWeek(const std::vector<std::string_view>& days) {
    for (std::string_view day : days) {
      type(day);
      press(key::Tab);
    }
    press(key::Enter);  // on Continue
  }
};

}  // namespace billing_test
