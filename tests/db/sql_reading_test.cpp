// The database as the people who read it in SQL see it: the schema's upgrade from the version
// before, money rounded to the cent beside its exact value, the visits one row each, and a
// read-only role set up as the README says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "records/attendance_index.h"
#include "records/visit_corrections.h"
#include "store/pg_columns.h"
#include "store/pg_rows.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "tests/db/test_database.h"
#include "tests/xfer/xfer_fixture.h"

namespace {

using records::ChildRecord;
using store::Shelf;

class SqlReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto server = db_test::ServerConnectionString();
    if (!server) GTEST_SKIP() << db_test::kNoServer;
    server_ = *server;
    database_ = std::make_unique<db_test::TestDatabase>(*server);
  }
  store::PgConnection connect(const std::string& extra = "") const {
    auto connection = store::PgConnection::Open(database_->conninfo() + extra);
    EXPECT_TRUE(connection) << connection.message();
    return std::move(*connection);
  }
  std::string query(const std::string& sql) const { return database_->query(sql); }

  static records::Visit VisitOf(const char* name, int day, bool out) {
    records::Visit visit;
    visit.childName = name;
    visit.in = {{1997, 3, day}, 8 * 60};
    if (out) visit.out = records::Moment{{1997, 3, day}, 16 * 60 + 30};
    visit.broughtBy = "MOTHER";
    return visit;
  }
  // A day's records as the door leaves them: an index, two sign-ins, one sign-out.
  static std::vector<records::AttendanceBytes> ADay() {
    return {records::IndexRecordOf({{1997, 3, 3}, 0, {}}),
            records::AttendanceRecordOf(VisitOf("AMY", 3, false), 1),
            records::AttendanceRecordOf(VisitOf("BEN", 3, false), 2),
            records::AttendanceRecordOf(VisitOf("AMY", 3, true), 1)};
  }

  // A record inserted as schema version 3 held it, without the columns of later steps.
  static void InsertAsVersion3(store::PgConnection& connection, std::int64_t order,
                               const records::AttendanceBytes& record) {
    store::PgColumns columns = store::AttendanceColumns(record);
    for (const std::string later : {"voided", "reason"}) {
      const auto at = std::find(columns.names.begin(), columns.names.end(), later);
      ASSERT_NE(at, columns.names.end()) << later;
      columns.values.erase(columns.values.begin() + (at - columns.names.begin()));
      columns.names.erase(at);
    }
    static const std::string fixed[] = {"record_order"};
    const auto inserted =
        connection.run(store::InsertStatement("attendance", fixed, columns),
                       store::RowValues({store::PgValue::Number(order)}, columns));
    ASSERT_TRUE(inserted.ok()) << inserted.failure.message;
  }

  std::string server_;
  std::unique_ptr<db_test::TestDatabase> database_;
};

// Rows stored under schema version 3 read the same after the upgrade, with the new columns
// and views worked out for them; the upgrade is one transaction.
TEST_F(SqlReadingTest, TheUpgradeFromTheVersionBeforeKeepsTheRowsAndFillsTheNewForms) {
  {
    auto connection = connect();
    ASSERT_TRUE(store::InitSchemaAt(connection, 3));
    ChildRecord amy = xfer_test::Child("AMY");
    xfer_test::AddPayment(amy, {"Mar 15, 1996", "03011996", "03151996", 12.345L, 8});
    ASSERT_TRUE(store::InsertChild(connection, Shelf::Roster, amy));
    ASSERT_TRUE(store::InsertChild(connection, Shelf::Roster, xfer_test::Child("NEVER BILLED")));
    std::int64_t order = 0;
    for (const auto& record : ADay()) InsertAsVersion3(connection, ++order, record);
  }
  auto upgraded = store::PgStore::Open(database_->conninfo());
  ASSERT_TRUE(upgraded) << upgraded.message();
  EXPECT_EQ(query("SELECT version FROM brelo_schema"), std::to_string(store::kSchemaVersion));
  EXPECT_EQ(query("SELECT amount_paid_rounded FROM all_payments"), "12.35");
  EXPECT_EQ(query("SELECT balance_owed_rounded || ' ' || (balance_owed <> 0) FROM child "
                  "WHERE child_name = 'NEVER BILLED'"),
            "0.00 true")
      << "the exact value stays beside the rounded one";
  EXPECT_EQ(query("SELECT string_agg(format('%s %s %s', visit, child_name, coalesce(time_out, "
                  "'-')), ', ' ORDER BY visit) FROM visits"),
            "1 AMY 16:30, 2 BEN ");
  EXPECT_EQ(query("SELECT count(*) FROM visits WHERE NOT voided"), "2");
  const auto contents = upgraded->contents();
  ASSERT_TRUE(contents) << contents.message();
  EXPECT_EQ(contents->attendance, ADay());
  EXPECT_EQ(contents->children.size(), 2u);

  // A step that fails part way leaves the older schema whole.
  auto older = std::make_unique<db_test::TestDatabase>(server_);
  {
    auto connection = store::PgConnection::Open(older->conninfo());
    ASSERT_TRUE(connection);
    ASSERT_TRUE(store::InitSchemaAt(*connection, 3));
  }
  older->query("CREATE TABLE visits (taken integer)");
  EXPECT_FALSE(store::PgStore::Open(older->conninfo()));
  EXPECT_EQ(older->query("SELECT version FROM brelo_schema"), "3");
  EXPECT_EQ(older->query("SELECT count(*) FROM information_schema.columns WHERE column_name = "
                         "'amount_paid_rounded'"),
            "0");
}

// A correction's reason is a record of its own, which the view leaves out as it does the
// index records; a voided visit is there, shown void.
TEST_F(SqlReadingTest, TheVisitsViewLeavesOutTheReasonsAndShowsAVoidedVisit) {
  {
    auto connection = connect();
    ASSERT_TRUE(store::InitSchema(connection));
  }
  auto opened = store::PgStore::Open(database_->conninfo());
  ASSERT_TRUE(opened) << opened.message();
  records::AttendanceStore& visits = opened->attendance();
  const auto amy = records::SignIn(visits, "AMY", {{1997, 3, 3}, 8 * 60}, "MOTHER", false);
  const auto ben = records::SignIn(visits, "BEN", {{1997, 3, 3}, 8 * 60}, "MOTHER", false);
  ASSERT_TRUE(amy && ben);
  ASSERT_TRUE(records::CorrectVisit(visits, amy->id, {{{1997, 3, 3}, 7 * 60 + 30}, {}, {}, {}},
                                    "Came early"));
  ASSERT_TRUE(records::VoidVisit(visits, ben->id, "Signed in by mistake"));
  EXPECT_EQ(query("SELECT string_agg(reason, ', ' ORDER BY record_order) FROM attendance "
                  "WHERE time_in = 'WHY'"),
            "Came early, Signed in by mistake");
  EXPECT_EQ(query("SELECT string_agg(format('%s %s %s %s', visit, child_name, time_in, voided), "
                  "', ' ORDER BY visit) FROM visits"),
            "0 AMY 07:30 f, 1 BEN 08:00 t");
}

// The README's read-only role: it selects the payments and the visits (granting the tables
// alone would leave the views refused), and nothing else, the children's records included.
TEST_F(SqlReadingTest, AReadOnlyRoleSetUpAsTheReadmeSaysReadsThePaymentsAndTheVisitsOnly) {
  {
    auto connection = connect();
    ASSERT_TRUE(store::InitSchema(connection));
    ChildRecord amy = xfer_test::Child("AMY");
    xfer_test::AddPayment(amy, {"Mar 15, 1996", "03011996", "03151996", 40, 8});
    ASSERT_TRUE(store::InsertChild(connection, Shelf::Roster, amy));
    std::int64_t order = 0;
    for (const auto& record : ADay())
      ASSERT_TRUE(store::InsertAttendance(connection, ++order, record));
  }
  const std::string role = "brelo_accountant_" + std::to_string(::getpid());
  const std::string name = query("SELECT current_database()");
  query("CREATE ROLE " + role + " LOGIN");
  // The README's grants, word for word but for the names.
  query("REVOKE CONNECT ON DATABASE " + name + " FROM PUBLIC; GRANT CONNECT ON DATABASE " + name +
        " TO " + role + "; GRANT SELECT ON all_payments, visits TO " + role + "; ALTER ROLE " +
        role + " SET default_transaction_read_only = on");
  {
    auto accountant = connect(" user=" + role);
    const auto paid =
        accountant.runScript("SELECT child_name, amount_paid_rounded FROM all_payments");
    ASSERT_TRUE(paid.ok()) << paid.failure.message;
    EXPECT_EQ(paid.value->text(0, 0) + " " + paid.value->text(0, 1), "AMY 40.00");
    const auto visits = accountant.runScript("SELECT count(*) FROM visits");
    ASSERT_TRUE(visits.ok()) << visits.failure.message;
    EXPECT_EQ(visits.value->text(0, 0), "2");
    for (const char* table : {"child", "payment", "attendance", "provider"}) {
      const auto refused = accountant.runScript(std::string("SELECT count(*) FROM ") + table);
      ASSERT_FALSE(refused.ok()) << table;
      EXPECT_EQ(refused.failure.message, std::string("permission denied for table ") + table);
    }
    EXPECT_FALSE(accountant.runScript("CREATE TABLE mine (n integer)").ok());
  }
  query("DROP OWNED BY " + role);
  database_.reset();
  auto server = store::PgConnection::Open(server_);
  ASSERT_TRUE(server);
  EXPECT_TRUE(server->runScript("DROP ROLE " + role).ok());
}

}  // namespace
