#include "store/pg_schema.h"

#include <string>

#include "store/pg_schema_billing.h"
#include "store/pg_schema_ledger.h"
#include "store/pg_transaction.h"

namespace store {

namespace {

// Each step takes the schema from the version before it to its own. A step, once released,
// never changes: later changes are new steps.
constexpr const char* kSteps[kSchemaVersion] = {
    // 1: the records' tables. The bytes of every record are kept beside its typed columns.
    "CREATE TABLE brelo_schema (version integer NOT NULL);\n"
    "INSERT INTO brelo_schema VALUES (0);\n"
    "CREATE SEQUENCE child_file_order;\n"
    "CREATE TABLE child (\n"
    "  child_id bigserial PRIMARY KEY,\n"
    "  shelf text NOT NULL CHECK (shelf IN ('roster', 'archive')),\n"
    "  file_order bigint NOT NULL DEFAULT nextval('child_file_order'),\n"
    "  version bigint NOT NULL DEFAULT 1,\n"
    "  child_name text NOT NULL,\n"
    "  room text NOT NULL,\n"
    "  home_phone text NOT NULL,\n"
    "  sex text NOT NULL,\n"
    "  father_name text NOT NULL,\n"
    "  father_work_phone text NOT NULL,\n"
    "  father_home_phone text NOT NULL,\n"
    "  mother_name text NOT NULL,\n"
    "  mother_work_phone text NOT NULL,\n"
    "  mother_home_phone text NOT NULL,\n"
    "  address text NOT NULL,\n"
    "  state text NOT NULL,\n"
    "  city text NOT NULL,\n"
    "  zip text NOT NULL,\n"
    "  pick_up1_name text NOT NULL,\n"
    "  pick_up1_relation text NOT NULL,\n"
    "  pick_up2_name text NOT NULL,\n"
    "  pick_up2_relation text NOT NULL,\n"
    "  emergency1_name text NOT NULL,\n"
    "  emergency1_phone text NOT NULL,\n"
    "  emergency2_name text NOT NULL,\n"
    "  emergency2_phone text NOT NULL,\n"
    "  rate_per text NOT NULL,\n"
    "  pediatrician text NOT NULL,\n"
    "  pediatrician_phone text NOT NULL,\n"
    "  insurance_carrier text NOT NULL,\n"
    "  policy_number text NOT NULL,\n"
    "  allergies text NOT NULL,\n"
    "  notes text NOT NULL,\n"
    "  start_date date,\n"
    "  start_date_digits text NOT NULL,\n"
    "  end_date date,\n"
    "  end_date_digits text NOT NULL,\n"
    "  birth_date date,\n"
    "  birth_date_digits text NOT NULL,\n"
    "  dtp_date1 date,\n"
    "  dtp_date1_digits text NOT NULL,\n"
    "  dtp_date2 date,\n"
    "  dtp_date2_digits text NOT NULL,\n"
    "  dtp_date3 date,\n"
    "  dtp_date3_digits text NOT NULL,\n"
    "  dtp_date4 date,\n"
    "  dtp_date4_digits text NOT NULL,\n"
    "  dtp_date5 date,\n"
    "  dtp_date5_digits text NOT NULL,\n"
    "  polio_date1 date,\n"
    "  polio_date1_digits text NOT NULL,\n"
    "  polio_date2 date,\n"
    "  polio_date2_digits text NOT NULL,\n"
    "  polio_date3 date,\n"
    "  polio_date3_digits text NOT NULL,\n"
    "  polio_date4 date,\n"
    "  polio_date4_digits text NOT NULL,\n"
    "  mmr_date1 date,\n"
    "  mmr_date1_digits text NOT NULL,\n"
    "  mmr_date2 date,\n"
    "  mmr_date2_digits text NOT NULL,\n"
    "  hib_date1 date,\n"
    "  hib_date1_digits text NOT NULL,\n"
    "  hib_date2 date,\n"
    "  hib_date2_digits text NOT NULL,\n"
    "  hib_date3 date,\n"
    "  hib_date3_digits text NOT NULL,\n"
    "  hib_date4 date,\n"
    "  hib_date4_digits text NOT NULL,\n"
    "  hepatitis_date1 date,\n"
    "  hepatitis_date1_digits text NOT NULL,\n"
    "  hepatitis_date2 date,\n"
    "  hepatitis_date2_digits text NOT NULL,\n"
    "  hepatitis_date3 date,\n"
    "  hepatitis_date3_digits text NOT NULL,\n"
    "  hepatitis_date4 date,\n"
    "  hepatitis_date4_digits text NOT NULL,\n"
    "  age smallint NOT NULL,\n"
    "  rate_amount numeric,\n"
    "  balance_owed numeric NOT NULL,\n"
    "  paid_year_to_date numeric NOT NULL,\n"
    "  payment_count smallint NOT NULL,\n"
    "  record bytea NOT NULL CHECK (length(record) = 5033));\n"
    "CREATE TABLE payment (\n"
    "  child_id bigint NOT NULL REFERENCES child ON DELETE CASCADE,\n"
    "  slot smallint NOT NULL CHECK (slot BETWEEN 1 AND 53),\n"
    "  entry_date date,\n"
    "  entry_date_text text NOT NULL,\n"
    "  period_from date,\n"
    "  period_from_digits text NOT NULL,\n"
    "  period_through date,\n"
    "  period_through_digits text NOT NULL,\n"
    "  monday real NOT NULL,\n"
    "  tuesday real NOT NULL,\n"
    "  wednesday real NOT NULL,\n"
    "  thursday real NOT NULL,\n"
    "  friday real NOT NULL,\n"
    "  saturday real NOT NULL,\n"
    "  sunday real NOT NULL,\n"
    "  amount_paid numeric NOT NULL,\n"
    "  PRIMARY KEY (child_id, slot));\n"
    "CREATE TABLE payment_history (\n"
    "  history_order bigserial PRIMARY KEY,\n"
    "  child_name text NOT NULL,\n"
    "  entry_date date,\n"
    "  entry_date_text text NOT NULL,\n"
    "  period_from date,\n"
    "  period_from_digits text NOT NULL,\n"
    "  period_through date,\n"
    "  period_through_digits text NOT NULL,\n"
    "  monday real NOT NULL,\n"
    "  tuesday real NOT NULL,\n"
    "  wednesday real NOT NULL,\n"
    "  thursday real NOT NULL,\n"
    "  friday real NOT NULL,\n"
    "  saturday real NOT NULL,\n"
    "  sunday real NOT NULL,\n"
    "  amount_paid numeric NOT NULL,\n"
    "  record bytea NOT NULL CHECK (length(record) = 105));\n"
    "CREATE TABLE provider (\n"
    "  file_order integer PRIMARY KEY,\n"
    "  day_care_name text NOT NULL, provider_name text NOT NULL,\n"
    "  provider_address text NOT NULL, provider_city text NOT NULL,\n"
    "  provider_state text NOT NULL, provider_zip text NOT NULL,\n"
    "  license_number text NOT NULL, provider_phone text NOT NULL,\n"
    "  provider_ssn text NOT NULL,\n"
    "  record bytea NOT NULL CHECK (length(record) = 158));\n"
    "CREATE TABLE invoice_notes (\n"
    "  file_order integer PRIMARY KEY,\n"
    "  line1 text NOT NULL, line2 text NOT NULL, line3 text NOT NULL, line4 text NOT NULL,\n"
    "  record bytea NOT NULL CHECK (length(record) = 184));\n",
    // 2: every payment with its child's name in one view, and the indexes an accountant's
    // selections by date and amount use.
    "CREATE INDEX payment_entry_date ON payment (entry_date);\n"
    "CREATE INDEX payment_amount_paid ON payment (amount_paid);\n"
    "CREATE INDEX payment_history_entry_date ON payment_history (entry_date);\n"
    "CREATE VIEW all_payments AS\n"
    "  SELECT c.child_name, c.shelf, p.slot, p.entry_date, p.entry_date_text, p.period_from,\n"
    "         p.period_through, p.monday, p.tuesday, p.wednesday, p.thursday, p.friday,\n"
    "         p.saturday, p.sunday, p.amount_paid\n"
    "    FROM payment p JOIN child c USING (child_id)\n"
    "  UNION ALL\n"
    "  SELECT h.child_name, 'history', 0, h.entry_date, h.entry_date_text, h.period_from,\n"
    "         h.period_through, h.monday, h.tuesday, h.wednesday, h.thursday, h.friday,\n"
    "         h.saturday, h.sunday, h.amount_paid\n"
    "    FROM payment_history h;\n",
    // 3: the attendance file's records, in the order they were appended.
    "CREATE TABLE attendance (\n"
    "  record_order bigint PRIMARY KEY,\n"
    "  child_name text NOT NULL,\n"
    "  date_in date,\n"
    "  date_in_digits text NOT NULL,\n"
    "  time_in text NOT NULL,\n"
    "  date_out date,\n"
    "  date_out_digits text NOT NULL,\n"
    "  time_out text NOT NULL,\n"
    "  brought_by text NOT NULL,\n"
    "  collected_by text NOT NULL,\n"
    "  not_on_list boolean NOT NULL,\n"
    "  corrected boolean NOT NULL,\n"
    "  visit bigint NOT NULL,\n"
    "  record bytea NOT NULL CHECK (length(record) = 114));\n"
    "CREATE INDEX attendance_date_in ON attendance (date_in);\n",
    // 4: for reading in SQL: each money column beside its value rounded to the cent, and the
    // visits one row each in their latest state, without the file's index records.
    "ALTER TABLE child\n"
    "  ADD COLUMN rate_amount_rounded numeric GENERATED ALWAYS AS (round(rate_amount, 2)) STORED,\n"
    "  ADD COLUMN balance_owed_rounded numeric\n"
    "    GENERATED ALWAYS AS (round(balance_owed, 2)) STORED,\n"
    "  ADD COLUMN paid_year_to_date_rounded numeric\n"
    "    GENERATED ALWAYS AS (round(paid_year_to_date, 2)) STORED;\n"
    "ALTER TABLE payment ADD COLUMN amount_paid_rounded numeric\n"
    "  GENERATED ALWAYS AS (round(amount_paid, 2)) STORED;\n"
    "ALTER TABLE payment_history ADD COLUMN amount_paid_rounded numeric\n"
    "  GENERATED ALWAYS AS (round(amount_paid, 2)) STORED;\n"
    "CREATE OR REPLACE VIEW all_payments AS\n"
    "  SELECT c.child_name, c.shelf, p.slot, p.entry_date, p.entry_date_text, p.period_from,\n"
    "         p.period_through, p.monday, p.tuesday, p.wednesday, p.thursday, p.friday,\n"
    "         p.saturday, p.sunday, p.amount_paid, p.amount_paid_rounded\n"
    "    FROM payment p JOIN child c USING (child_id)\n"
    "  UNION ALL\n"
    "  SELECT h.child_name, 'history', 0, h.entry_date, h.entry_date_text, h.period_from,\n"
    "         h.period_through, h.monday, h.tuesday, h.wednesday, h.thursday, h.friday,\n"
    "         h.saturday, h.sunday, h.amount_paid, h.amount_paid_rounded\n"
    "    FROM payment_history h;\n"
    "CREATE VIEW visits AS\n"
    "  SELECT DISTINCT ON (visit) visit, child_name, date_in, time_in, date_out, time_out,\n"
    "         brought_by, collected_by, not_on_list, corrected\n"
    "    FROM attendance WHERE date_in IS NOT NULL\n"
    "    ORDER BY visit, record_order DESC;\n",
    // 5: what a change of one child's visits reads by (a visit's records; the records that
    // of a child), and a count of the attendance records changed or removed, so
    // that a reader that keeps what it read knows when only new records follow.
    "CREATE INDEX attendance_visit ON attendance (visit, record_order)\n"
    "  WHERE time_in <> 'INDEX';\n"
    "CREATE INDEX attendance_child ON attendance (child_name, visit, record_order)\n"
    "  INCLUDE (date_out_digits) WHERE time_in <> 'INDEX';\n"
    "CREATE TABLE attendance_rewrites (count bigint NOT NULL);\n"
    "INSERT INTO attendance_rewrites VALUES (0);\n"
    "CREATE FUNCTION count_attendance_rewrite() RETURNS trigger LANGUAGE plpgsql AS\n"
    "  $$BEGIN UPDATE attendance_rewrites SET count = count + 1; RETURN NULL; END$$;\n"
    "CREATE TRIGGER attendance_rewritten AFTER UPDATE OR DELETE OR TRUNCATE ON attendance\n"
    "  FOR EACH STATEMENT EXECUTE FUNCTION count_attendance_rewrite();\n"
    // Each child row and each removal stamped with the transaction that made it, so that a
    // reader asks only for what its last reading's snapshot did not see.
    "ALTER TABLE child ADD COLUMN changed xid8 NOT NULL DEFAULT pg_current_xact_id();\n"
    "CREATE INDEX child_changed ON child (changed);\n"
    "CREATE FUNCTION stamp_child_change() RETURNS trigger LANGUAGE plpgsql AS\n"
    "  $$BEGIN NEW.changed := pg_current_xact_id(); RETURN NEW; END$$;\n"
    "CREATE TRIGGER child_stamped BEFORE INSERT OR UPDATE ON child\n"
    "  FOR EACH ROW EXECUTE FUNCTION stamp_child_change();\n"
    "CREATE TABLE child_removed (child_id bigint NOT NULL,\n"
    "  changed xid8 NOT NULL DEFAULT pg_current_xact_id());\n"
    "CREATE INDEX child_removed_changed ON child_removed (changed);\n"
    "CREATE FUNCTION note_child_removal() RETURNS trigger LANGUAGE plpgsql AS\n"
    "  $$BEGIN INSERT INTO child_removed (child_id) SELECT child_id FROM removed; RETURN NULL;\n"
    "  END$$;\n"
    "CREATE TRIGGER child_removal AFTER DELETE ON child REFERENCING OLD TABLE AS removed\n"
    "  FOR EACH STATEMENT EXECUTE FUNCTION note_child_removal();\n"
    // A table emptied at once names no child: child 0 stands for every one.
    "CREATE FUNCTION note_children_emptied() RETURNS trigger LANGUAGE plpgsql AS\n"
    "  $$BEGIN INSERT INTO child_removed (child_id) VALUES (0); RETURN NULL; END$$;\n"
    "CREATE TRIGGER children_emptied AFTER TRUNCATE ON child\n"
    "  FOR EACH STATEMENT EXECUTE FUNCTION note_children_emptied();\n",
    // 6: a visit voided (signed in by mistake), and the reason of a correction or a void
    // (on the row of the reason's own record, which follows the visit's new state; its time
    // in reads 'WHY' and its date in is empty, so the view leaves it out). The view shows
    // whether a visit is void, and a change's reads by visit and by child leave the reasons
    // out as they do the index records.
    "ALTER TABLE attendance ADD COLUMN voided boolean NOT NULL DEFAULT false;\n"
    "ALTER TABLE attendance ADD COLUMN reason text NOT NULL DEFAULT '';\n"
    "CREATE OR REPLACE VIEW visits AS\n"
    "  SELECT DISTINCT ON (visit) visit, child_name, date_in, time_in, date_out, time_out,\n"
    "         brought_by, collected_by, not_on_list, corrected, voided\n"
    "    FROM attendance WHERE date_in IS NOT NULL\n"
    "    ORDER BY visit, record_order DESC;\n"
    "DROP INDEX attendance_visit;\n"
    "CREATE INDEX attendance_visit ON attendance (visit, record_order)\n"
    "  WHERE time_in <> 'INDEX' AND time_in <> 'WHY';\n"
    "DROP INDEX attendance_child;\n"
    "CREATE INDEX attendance_child ON attendance (child_name, visit, record_order)\n"
    "  INCLUDE (date_out_digits) WHERE time_in <> 'INDEX' AND time_in <> 'WHY';\n",
    // 7: the family accounts (store/pg_schema_ledger.h).
    kLedgerTablesStep,
    // 8: what a billed entry bills, the deposits and the billing setup
    // (store/pg_schema_billing.h).
    kBillingTablesStep,
};

// Puts what was being done before the database's own message, as in "cannot begin a transaction: "
// followed by that message.
platform::Failure FailureOf(std::string_view doing, const PgFailure& failure) {
  return {std::string(doing) + ": " + failure.message};
}

// The version inside a transaction, the schema table locked against a second upgrade.
platform::Outcome<int> LockedVersion(PgConnection& connection) {
  // to_regclass gives NULL for a table that does not exist, where selecting from it would raise an
  // error and abort the open transaction. The comparison comes back as PostgreSQL's text for a
  // boolean, "t" or "f".
  auto exists = connection.runScript("SELECT to_regclass('brelo_schema') IS NOT NULL");
  if (!exists.ok()) return FailureOf("cannot read the schema version", exists.failure);
  // With no table there is nothing to lock, so 0 is returned unlocked. If another program commits
  // the tables in the meantime, the CREATE TABLE of step 1 fails and the transaction is rolled
  // back.
  if (exists.value->text(0, 0) != "t") return 0;
  // The lock must come before the SELECT: a program that waited for it then reads, at PostgreSQL's
  // default isolation level, the version its predecessor committed. EXCLUSIVE mode keeps out a
  // second such lock and writes but still admits plain reads, so SchemaVersion is not held up. The
  // lock lasts until the transaction ends.
  auto locked = connection.runScript(
      "LOCK TABLE brelo_schema IN EXCLUSIVE MODE; SELECT version FROM brelo_schema");
  if (!locked.ok()) return FailureOf("cannot read the schema version", locked.failure);
  // The value is taken from the SELECT, the last of the script's two statements.
  return static_cast<int>(locked.value->number(0, 0));
}

// Applies the steps after `from` up to `to` and records `to`, inside the open transaction.
platform::Outcome<> ApplySteps(PgConnection& connection, int from, int to) {
  // Steps count from 1 and the array from 0: from 1 to 3 runs step 2 (kSteps[1]) and step 3
  // (kSteps[2]). When from equals to, no step runs. The value of to must not exceed
  // kSchemaVersion, or the index would leave the array.
  for (int step = from + 1; step <= to; ++step) {
    auto applied = connection.runScript(kSteps[step - 1]);
    if (!applied.ok())
      return FailureOf("cannot make schema version " + std::to_string(step), applied.failure);
  }
  // Written once, after the last step; versions passed on the way are not recorded. The UPDATE has
  // no WHERE and relies on the single row that step 1 inserts with version 0.
  const PgValue version[] = {PgValue::Number(to)};
  auto recorded = connection.run("UPDATE brelo_schema SET version = $1", version);
  if (!recorded.ok()) return FailureOf("cannot record the schema version", recorded.failure);
  return {};
}

// Runs `change` in one transaction: committed when it succeeds, rolled back otherwise.
template <typename Change>
platform::Outcome<> InSchemaTransaction(PgConnection& connection, Change change) {
  // The change runs on this same connection, so its statements fall inside the transaction begun
  // here. It must not begin or commit one itself.
  auto began = connection.runScript("BEGIN");
  if (!began.ok()) return FailureOf("cannot begin a transaction", began.failure);
  platform::Outcome<> done = change();
  // Without the rollback the connection would stay inside the failed transaction, and PostgreSQL
  // would refuse its later statements. The change's own failure is what the caller gets, not the
  // outcome of the rollback.
  if (!done) {
    RollBack(connection);
    return done;
  }
  // The change must report each statement that failed: PostgreSQL answers COMMIT in an aborted
  // transaction by rolling back without an error, which would look like success here.
  auto committed = connection.runScript("COMMIT");
  if (!committed.ok()) return FailureOf("cannot commit the schema", committed.failure);
  return {};
}

}  // namespace

// Takes no lock and begins no transaction, so another program may have changed the version by the
// time the caller acts on it.
platform::Outcome<int> SchemaVersion(PgConnection& connection) {
  auto exists = connection.runScript("SELECT to_regclass('brelo_schema') IS NOT NULL");
  if (!exists.ok()) return FailureOf("cannot read the schema version", exists.failure);
  if (exists.value->text(0, 0) != "t") return 0;
  auto version = connection.runScript("SELECT version FROM brelo_schema");
  // A failed query, an empty table and several rows all end in the same failure, because each
  // leaves no single version to go by.
  if (!version.ok() || version.value->rows() != 1)
    return platform::Failure{"the table brelo_schema is damaged: it must hold one version"};
  return static_cast<int>(version.value->number(0, 0));
}

// The version must lie between 1 and kSchemaVersion. Finding the database empty and filling it
// happen in one transaction, so a failure part way leaves no tables behind.
platform::Outcome<> InitSchemaAt(PgConnection& connection, int version) {
  return InSchemaTransaction(connection, [&]() -> platform::Outcome<> {
    auto found = LockedVersion(connection);
    if (!found) return found.failure();
    // Any version but 0 means the tables exist, even when it is older than the one asked for;
    // upgrading is left to ReadySchema.
    if (*found != 0) {
      return platform::Failure{"the database holds BRELO's tables already (schema version " +
                               std::to_string(*found) + "); nothing was changed"};
    }
    // Stopping at version 1, for example, gives the record tables without the all_payments view
    // and the attendance table; ReadySchema would later add these by steps 2 and 3.
    return ApplySteps(connection, 0, version);
  });
}

platform::Outcome<> InitSchema(PgConnection& connection) {
  return InitSchemaAt(connection, kSchemaVersion);
}

// Looks at the version twice: first without a lock, then, unless it is current, again under the
// lock. Only the second answer decides between upgrading and refusing.
platform::Outcome<> ReadySchema(PgConnection& connection) {
  auto current = SchemaVersion(connection);
  if (!current) return current.failure();
  // The usual case ends here, so opening a current database neither begins a transaction nor waits
  // for a lock.
  if (*current == kSchemaVersion) return {};
  return InSchemaTransaction(connection, [&]() -> platform::Outcome<> {
    auto found = LockedVersion(connection);
    if (!found) return found.failure();
    // Missing tables are refused instead of created, so a connection string that names the wrong
    // database does not fill it with tables.
    if (*found == 0)
      return platform::Failure{"the database holds no BRELO tables: run \"xfer4 db init\" first"};
    // This test has to precede ApplySteps. With version 4 found and 3 wanted, its loop would run
    // no step, but its UPDATE would still mark the newer schema as version 3.
    if (*found > kSchemaVersion) {
      return platform::Failure{"the database's schema version " + std::to_string(*found) +
                               " is newer than this program's (" + std::to_string(kSchemaVersion) +
                               "): use the newer BRELO that made it"};
    }
    // If the first look saw 2 and another program reached 3 before the lock was granted, found is
    // 3: no step runs and the same number is written again.
    return ApplySteps(connection, *found, kSchemaVersion);  // another program may have done it
  });
}

}  // namespace store
