// How the reading commands take their data and hand on their result: records sorted in
// place as brelo4's roster sorts them, the payment history found by name, output handed on
// in pieces while it is made, and nothing delivered when nothing was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "records/payment_history.h"
#include "records/roster.h"
#include "tests/xfer/xfer_fixture.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_files.h"
#include "xfer/base/output.h"
#include "xfer/operations/child_fields.h"
#include "xfer/operations/payments.h"

namespace xfer_test {
namespace {

namespace c = records::child;

// Children whose names repeat, told apart by their room.
std::vector<records::ChildRecord> ChildrenWithRepeatedNames(int count, unsigned seed) {
  // The fixed seed makes each run draw the same names, so a failing count can be repeated exactly.
  std::mt19937 random(seed);
  // These names sit close together on purpose: two differ by a trailing space only, two by case
  // only, ANN is a prefix of ANNA, and one is empty.
  const char* names[] = {"AMY", "ZOE", "AMY ", "BEN", "amy", "ANN", "ANNA", ""};
  std::vector<records::ChildRecord> children;
  for (int i = 0; i < count; ++i) {
    records::ChildRecord child = Child(names[random() % std::size(names)]);
    // The index makes every record different, so two children of one name that come out swapped
    // show up as unequal records.
    child.setPadded(c::room, std::to_string(i));
    children.push_back(child);
  }
  return children;
}

TEST(SortAsBrelo, SameOrderAsTheRosterEqualNamesIncluded) {
  // The counts cover the empty list, a single child and an odd number. With 300 children and eight
  // names, at least 38 share one spelling, so ties are certain to be tested.
  for (const auto& [count, seed] : {std::pair{0, 1u}, {1, 2u}, {2, 3u}, {7, 4u}, {300, 5u}}) {
    SCOPED_TRACE(count);
    std::vector<records::ChildRecord> children = ChildrenWithRepeatedNames(count, seed);
    records::Roster roster;
    // The roster is filled before the vector is sorted, so both sorts start from the same order.
    // Otherwise children with equal names could not be compared position by position.
    for (const records::ChildRecord& child : children) roster.addRecord(child);
    roster.sort(records::Roster::kNameKey, true);

    xfer::SortAsBrelo(children);
    ASSERT_EQ(children.size(), roster.count());
    // Roster positions start at 1 and vector indexes at 0, so position 1 is compared with
    // children[0].
    for (std::uint32_t i = 1; i <= roster.count(); ++i)
      EXPECT_EQ(children[i - 1], roster.at(i)) << "position " << i;
  }
}

// The children's fields kept apart from their payments, read in two files as the child file
// and the archive are: the roster's order, equal names included, each child's fields whole
// and no payment.
TEST(ChildFields, RosterOrderAndEveryFieldButThePayments) {
  for (const auto& [count, seed] : {std::pair{0, 1u}, {1, 2u}, {2, 3u}, {7, 4u}, {300, 5u}}) {
    SCOPED_TRACE(count);
    std::vector<records::ChildRecord> children = ChildrenWithRepeatedNames(count, seed);
    // Each child needs a payment here, or the test could not tell fields that drop payments from
    // fields that keep them.
    for (records::ChildRecord& child : children) AddPayment(child, {"Jan 2, 1996", "", "", 5, 0});
    records::Roster roster;
    for (const records::ChildRecord& child : children) roster.addRecord(child);
    roster.sort(records::Roster::kNameKey, true);

    xfer::ChildFields fields;
    const std::vector<std::uint8_t> bytes = xfer::FileBytes(children);
    // Dividing before multiplying keeps the cut on a record boundary: 7 children give 3 records in
    // the first part and 4 in the second. With 0 or 1 child the first part is empty. Sorting waits
    // until both parts are in, so the order runs across them.
    const std::size_t half = children.size() / 2 * records::kChildRecordSize;
    fields.append(std::span(bytes).first(half));
    fields.append(std::span(bytes).subspan(half));
    fields.sortAsBrelo();
    ASSERT_EQ(fields.size(), roster.count());
    std::uint32_t position = 0;
    xfer::ForEachChild(fields, [&](const records::ChildRecord& child) {
      records::ChildRecord expected = roster.at(++position);
      // The expected record is a copy of the roster's with all payment slots blanked, numbered
      // from 1, and the count set to 0. The two are separate steps, and both are needed for the
      // whole records to compare equal.
      for (int k = 1; k <= static_cast<int>(records::kPaymentSlots); ++k)
        std::ranges::fill(expected.slot(k), ' ');
      expected.setPaymentCount(0);
      EXPECT_EQ(child, expected) << "position " << position;
    });
  }
}

TEST(PaymentsOf, HistoryEntriesOfTheNameOnlyInFileOrderThenTheRecord) {
  records::ChildRecord ann = Child("ANN");
  records::ChildRecord anna = Child("ANNA");
  AddPayment(ann, {"Mar 1, 1997", "", "", 5, 0});
  xfer::DataSet data;
  // Interleaved names, one a prefix of the other; a payment's amount tells them apart.
  int amount = 0;
  for (const records::ChildRecord* owner : {&anna, &ann, &anna, &ann, &ann}) {
    // A fresh copy each time keeps the payment out of ann and anna themselves. The entry is taken
    // from the copy's last payment, which is number 2 for ANN, who already has one, and number 1
    // for ANNA.
    records::ChildRecord paid = *owner;
    AddPayment(paid, {"Jan 2, 1996", "", "", static_cast<long double>(++amount), 0});
    data.history.push_back(records::HistoryRecord::Of(paid, paid.paymentCount()));
  }
  xfer::IndexHistory(data);

  const auto amounts = [&](const records::ChildRecord& child) {
    std::vector<int> found;
    for (const xfer::Payment& p : xfer::PaymentsOf(data, child))
      found.push_back(static_cast<int>(p.amountPaid));
    return found;
  };
  // The loop gives ANNA amounts 1 and 3, and ANN 2, 4 and 5. The second 5 is the payment in ANN's
  // own record, which follows those from the history.
  EXPECT_EQ(amounts(ann), (std::vector<int>{2, 4, 5, 5}));
  EXPECT_EQ(amounts(anna), (std::vector<int>{1, 3}));
  // AN begins both names but equals neither, so a lookup that matched by prefix would fail here.
  EXPECT_TRUE(amounts(Child("AN")).empty());
}

TEST(Output, HandsOnPiecesWhileMadeAndStopsAtTheFirstError) {
  std::vector<std::size_t> pieces;
  int failAfter = 3;
  xfer::Output out([&](std::string_view piece) {
    pieces.push_back(piece.size());
    // The size is stored before the result is chosen, so the failing call counts too: calls one
    // and two return 0, the third returns EPIPE.
    return static_cast<int>(pieces.size()) >= failAfter ? EPIPE : 0;
  });
  const std::string line(100, 'x');
  for (int i = 0; i < 700; ++i) out << line;  // 70,000 bytes
  EXPECT_EQ(pieces.size(), 1u) << "a full piece is handed on before the end";
  // These lines add 202,000 bytes, 272,000 in all. The first piece held at most 70,000, so pieces
  // no larger than that would number at least four; a count of three shows that output stopped at
  // the error.
  for (int i = 0; i < 2000; ++i) out << line << '\n';
  // The error arose during an earlier write, and finish() is where the caller learns of it.
  EXPECT_EQ(out.finish(), EPIPE);
  EXPECT_EQ(pieces.size(), 3u) << "nothing is handed on after a failure";
}

class DeliveryTest : public XferTest {};

TEST_F(DeliveryTest, NothingMadeLeavesNoFileAndWritesNothing) {
  records::ChildRecord amy = Child("AMY");
  // The only payment is dated 1996, so a statement for 1995 has nothing to show.
  AddPayment(amy, {"Mar 15, 1996", "03011996", "03311996", 120, 8});
  writeFolder({amy});
  const auto before = snapshot();
  const Outcome none = run({"statement", "1995", "-o", "statement.txt"});
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("no payment was entered in 1995"), std::string::npos) << none.err;
  EXPECT_EQ(snapshot(), before) << "neither the file nor its temporary is left";

  const Outcome toScreen = run({"statement", "1995"});
  EXPECT_EQ(toScreen.code, 1);
  // An empty standard output means that no heading or other partial text went out before the
  // command failed.
  EXPECT_TRUE(toScreen.out.empty());
}

TEST_F(DeliveryTest, ADamagedHistoryIsRefusedByCommandsThatShowNoPayment) {
  writeFolder({Child("AMY")});
  // One whole record and 7 bytes more, so the file's length is not a multiple of the record size.
  writeFile("BRELOPAY.400", std::string(records::kHistoryRecordSize + 7, ' '));
  for (const auto& args : {std::vector<std::string_view>{"export", "children"},
                           std::vector<std::string_view>{"emergency"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 1) << args[0];
    EXPECT_NE(r.err.find("BRELOPAY.400: error 100"), std::string::npos) << r.err;
  }
}

TEST_F(DeliveryTest, AStatementOfManyChildrenEndsInTheFileWhole) {
  std::vector<records::ChildRecord> children;
  for (int i = 0; i < 400; ++i) {
    records::ChildRecord child = Child("CHILD " + std::to_string(1000 + i));
    AddPayment(child, {"Mar 15, 1996", "03011996", "03311996", 120, 8});
    children.push_back(child);
  }
  writeFolder(children);
  const Outcome toScreen = run({"statement", "1996"});
  ASSERT_EQ(toScreen.code, 0) << toScreen.err;
  // This is more than the 70,000 bytes that yielded one full piece in the Output test, so the
  // comparison with the file below also covers the joins between pieces.
  ASSERT_GT(toScreen.out.size(), 70000u) << "more than one piece";
  const Outcome toFile = run({"statement", "1996", "-o", "statement.txt"});
  ASSERT_EQ(toFile.code, 0) << toFile.err;
  EXPECT_TRUE(toFile.out.empty());
  EXPECT_EQ(readFile("statement.txt"), toScreen.out);
}

}  // namespace
}  // namespace xfer_test
