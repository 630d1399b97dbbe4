// A data folder with every data file and a database of its own for the test, for the tests
// of xfer4 on a database.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/attendance_record.h"
#include "records/payment_history.h"
#include "tests/db/test_database.h"
#include "tests/xfer/xfer_fixture.h"

namespace db_test {

using xfer_test::Outcome;

class DatabaseFolderTest : public xfer_test::XferTest {
 protected:
  void SetUp() override {
    const auto server = db_test::ServerConnectionString();
    if (!server) GTEST_SKIP() << db_test::kNoServer;
    database_ = std::make_unique<db_test::TestDatabase>(*server);
  }

  Outcome db(std::vector<std::string_view> words) const {
    words.insert(words.begin(), "db");
    words.push_back("--database");
    words.push_back(database_->conninfo());
    return run(words);
  }

  // A folder with every data file: children (one with bytes no form writes), the archive,
  // the payment history, the provider and the invoice notes.
  void writeWholeFolder() {
    records::ChildRecord amy = xfer_test::Child("AMY SMITH"), ben = xfer_test::Child("BEN =1+2");
    xfer_test::SetDigits(amy, records::child::birthDate, "04021994");
    xfer_test::AddPayment(amy, {"Mar 15, 1996", "03011996", "03151996", 125.5L, 8});
    xfer_test::AddPayment(amy, {"Apr 1, 1996", "03161996", "03311996", 0.1L, 7.5f});
    ben.bytes()[records::child::rateAmount + 9] = 0x7F;  // a rate no number is
    ben.bytes()[records::child::notes.offset + 39] = 0xB0;
    records::ChildRecord left = xfer_test::Child("LEFT EARLY");
    xfer_test::AddPayment(left, {"Jan 5, 1995", "01011995", "01051995", 60, 4});
    writeFolder({amy, ben});
    writeFile("BRELOARC.400", Bytes(left));
    const auto entry = records::HistoryRecord::Of(left, 1);
    writeFile("BRELOPAY.400", std::string(entry.bytes().begin(), entry.bytes().end()));
    records::NotesRecord notes;
    notes.setCut(records::notes::line(1), "Thank you for your payment");
    writeFile("BRELONOT.400", std::string(notes.bytes().begin(), notes.bytes().end()));
    records::Visit visit;
    visit.childName = "AMY SMITH";
    visit.in = {{1997, 3, 3}, 8 * 60 + 5};
    visit.broughtBy = "MOTHER";
    const auto signedIn = records::AttendanceRecordOf(visit, 0);
    visit.out = records::Moment{{1997, 3, 3}, 17 * 60};
    visit.collectedBy = "UNCLE BOB";
    visit.notOnList = true;
    const auto signedOut = records::AttendanceRecordOf(visit, 0);
    writeFile("BRELOATT.400", std::string(signedIn.begin(), signedIn.end()) +
                                  std::string(signedOut.begin(), signedOut.end()));
  }

  static std::string Bytes(const records::ChildRecord& child) {
    return std::string(child.bytes().begin(), child.bytes().end());
  }

  std::unique_ptr<db_test::TestDatabase> database_;
};

}  // namespace db_test
