// The database's reading of one moment: each kind of record in file order, read from any
// place in pieces, the moment kept while other changes commit, and a failure that stays.
#include "store/pg_reading.h"

#include <gtest/gtest.h>

#include <vector>

#include "store/pg_rows.h"
#include "store/pg_schema.h"
#include "tests/db/test_database.h"
#include "tests/xfer/xfer_fixture.h"

namespace {

using records::ChildRecord;
using store::RecordKind;
using store::Shelf;

class PgReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto server = db_test::ServerConnectionString();
    if (!server) GTEST_SKIP() << db_test::kNoServer;
    database_ = std::make_unique<db_test::TestDatabase>(*server);
    auto connection = store::PgConnection::Open(database_->conninfo());
    ASSERT_TRUE(connection) << connection.message();
    ASSERT_TRUE(store::InitSchema(*connection));
    auto store = store::PgStore::Open(database_->conninfo());
    ASSERT_TRUE(store) << store.message();
    store_ = std::make_unique<store::PgStore>(std::move(*store));
  }
  store::PgReading open() const {
    auto reading = store::PgReading::Open(database_->conninfo(), "test");
    EXPECT_TRUE(reading) << reading.message();
    return std::move(*reading);
  }
  // The names of `count` children of the kind from `first` on, read in one call.
  static std::vector<std::string> NamesRead(store::PgReading& reading, RecordKind kind,
                                            std::size_t first, std::size_t count) {
    std::vector<ChildRecord> children(count, ChildRecord::NewChild());
    const std::span<std::uint8_t> into(reinterpret_cast<std::uint8_t*>(children.data()),
                                       count * records::kChildRecordSize);
    const auto read = reading.read(kind, first, into);
    EXPECT_TRUE(read) << read.message();
    std::vector<std::string> names;
    for (const ChildRecord& child : children)
      names.emplace_back(records::StoredView(child.bytes(), records::child::childName));
    return names;
  }

  std::unique_ptr<db_test::TestDatabase> database_;
  std::unique_ptr<store::PgStore> store_;
};

TEST_F(PgReadingTest, GivesEachKindInFileOrderFromAnyPlace) {
  store::StoreContents contents;
  for (const char* name : {"CY", "AMY", "BEN", "DOT"})
    contents.children.push_back(xfer_test::Child(name));
  contents.archived.push_back(xfer_test::Child("OLD"));
  records::ProviderRecord first, last;
  first.bytes()[0] = '1';
  last.bytes()[0] = '2';
  contents.providers = {first, last};
  ASSERT_TRUE(store_->replaceContents(contents));

  auto reading = open();
  const struct {
    RecordKind kind;
    std::size_t count;
  } counts[] = {{RecordKind::Children, 4}, {RecordKind::Archived, 1}, {RecordKind::History, 0},
                {RecordKind::Provider, 2}, {RecordKind::Notes, 0},    {RecordKind::Attendance, 0},
                {RecordKind::Families, 0}, {RecordKind::Entries, 0}};
  for (const auto& row : counts) {
    const auto count = reading.count(row.kind);
    ASSERT_TRUE(count) << count.message();
    EXPECT_EQ(*count, row.count) << static_cast<int>(row.kind);
  }
  // The file order, not the order of names; a piece from the middle, and one before it.
  EXPECT_EQ(NamesRead(reading, RecordKind::Children, 0, 4),
            (std::vector<std::string>{"CY", "AMY", "BEN", "DOT"}));
  EXPECT_EQ(NamesRead(reading, RecordKind::Children, 2, 2),
            (std::vector<std::string>{"BEN", "DOT"}));
  EXPECT_EQ(NamesRead(reading, RecordKind::Children, 1, 1), std::vector<std::string>{"AMY"});
  EXPECT_EQ(NamesRead(reading, RecordKind::Archived, 0, 1), std::vector<std::string>{"OLD"});
  records::ProviderRecord kept;
  ASSERT_TRUE(reading.read(RecordKind::Provider, 1, kept.bytes()));
  EXPECT_EQ(kept, last);
  std::vector<std::uint8_t> two(2 * records::kChildRecordSize);
  EXPECT_FALSE(reading.read(RecordKind::Children, 3, two)) << "past the last child";
}

// A reading holds the moment of its first statement: children added, removed and changed
// after it, and a history entry appended, are not seen, also by the pieces read later.
TEST_F(PgReadingTest, KeepsItsMomentWhileChangesCommit) {
  for (const char* name : {"AMY", "BEN"})
    ASSERT_TRUE(store_->addChild(Shelf::Roster, xfer_test::Child(name)));
  auto reading = open();
  ASSERT_EQ(*reading.count(RecordKind::Children), 2u);
  const auto stored = store_->children(Shelf::Roster);
  ASSERT_TRUE(stored);
  ASSERT_TRUE(store_->removeChild(stored->front()));
  ASSERT_TRUE(store_->saveChild(stored->back(), xfer_test::Child("BENNY"), store::Change::Edit));
  ASSERT_TRUE(store_->addChild(Shelf::Roster, xfer_test::Child("CY")));
  ChildRecord child = xfer_test::Child("BEN");
  xfer_test::AddPayment(child, {"Mar 15, 1996", "03011996", "03151996", 40, 8});
  const records::HistoryRecord entry = records::HistoryRecord::Of(child, 1);
  ASSERT_TRUE(store_->appendHistory(std::span(&entry, 1)));

  EXPECT_EQ(NamesRead(reading, RecordKind::Children, 0, 2),
            (std::vector<std::string>{"AMY", "BEN"}));
  EXPECT_EQ(*reading.count(RecordKind::History), 0u);
  auto later = open();
  EXPECT_EQ(NamesRead(later, RecordKind::Children, 0, 2),
            (std::vector<std::string>{"BENNY", "CY"}));
  EXPECT_EQ(*later.count(RecordKind::History), 1u);
}

// Pieces of more than one read ahead, and a read that stops before the end, give the records
// where they stand among many.
TEST_F(PgReadingTest, ReadsManyRecordsPieceByPiece) {
  store::StoreContents contents;
  for (int i = 0; i < 700; ++i) contents.children.push_back(xfer_test::Child(std::to_string(i)));
  for (int i = 0; i < 10; ++i) {
    ChildRecord child = xfer_test::Child(std::to_string(i));
    xfer_test::AddPayment(child, {"Mar 15, 1996", "03011996", "03151996", 40, 8});
    contents.history.push_back(records::HistoryRecord::Of(child, 1));
  }
  ASSERT_TRUE(store_->replaceContents(contents));
  auto reading = open();
  const auto all = NamesRead(reading, RecordKind::Children, 0, 700);
  ASSERT_EQ(all.size(), 700u);
  for (int i = 0; i < 700; ++i) ASSERT_EQ(all[i], std::to_string(i));
  EXPECT_EQ(NamesRead(reading, RecordKind::Children, 650, 3),
            (std::vector<std::string>{"650", "651", "652"}));
  EXPECT_EQ(NamesRead(reading, RecordKind::Children, 5, 1), std::vector<std::string>{"5"});
  // Records wherever they lie, in the order asked for.
  const std::uint64_t places[] = {699, 3, 350, 4};
  std::vector<ChildRecord> scattered(4, ChildRecord::NewChild());
  ASSERT_TRUE(reading.readAt(
      RecordKind::Children, places,
      {reinterpret_cast<std::uint8_t*>(scattered.data()), 4 * records::kChildRecordSize}));
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(records::StoredView(scattered[i].bytes(), records::child::childName),
              std::to_string(places[i]));
  // Entries of the history in runs of neighbours and alone, in the order asked for.
  const std::uint64_t entries[] = {7, 8, 9, 2, 3, 0};
  std::vector<std::uint8_t> history(6 * records::kHistoryRecordSize);
  ASSERT_TRUE(reading.readAt(RecordKind::History, entries, history));
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(records::StoredView(std::span(history).subspan(i * records::kHistoryRecordSize,
                                                             records::kHistoryRecordSize),
                                  records::history::childName),
              std::to_string(entries[i]));
  // The heads of records, on from the middle and back to the start again.
  const std::size_t head =
      records::child::childName.offset + records::child::childName.capacity + 1;
  for (const std::size_t first : {600, 0}) {
    std::vector<std::uint8_t> heads(3 * head);
    ASSERT_TRUE(reading.readHeads(RecordKind::Children, first, head, heads));
    for (std::size_t i = 0; i < 3; ++i) {
      ChildRecord child = ChildRecord::NewChild();
      std::copy_n(heads.begin() + static_cast<std::ptrdiff_t>(i * head), head,
                  child.bytes().begin());
      EXPECT_EQ(records::StoredView(child.bytes(), records::child::childName),
                std::to_string(first + i));
    }
  }
}

// A connection lost during the reading is not made again inside it: every later call fails,
// since a new connection would read another moment.
TEST_F(PgReadingTest, AConnectionLostEndsTheReading) {
  ASSERT_TRUE(store_->addChild(Shelf::Roster, xfer_test::Child("AMY")));
  auto reading = open();
  ASSERT_TRUE(reading.count(RecordKind::Children));
  // The reading's own connection only: the tests running beside it share the server.
  database_->query(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
      "AND application_name LIKE 'test%' AND pid <> pg_backend_pid()");
  const auto history = reading.count(RecordKind::History);
  ASSERT_FALSE(history);
  EXPECT_NE(history.message().find("lost"), std::string::npos) << history.message();
  const auto again = reading.count(RecordKind::Entries);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.message(), history.message());
}

}  // namespace
