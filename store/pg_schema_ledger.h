// The schema step that adds the family accounts: tables a SQL user reads directly, the
// amount in whole cents beside a view in money. The entries are append-only: the programs
// never change or remove one, and the table refuses an UPDATE but of the child's name alone
// (in its column and its record's field: a child renamed); an entry is reversed at
// most once (a UNIQUE on the entry reversed) and a receipt number is given once.
#pragma once

namespace store {

inline constexpr const char* kLedgerTablesStep =
    "CREATE TABLE family (\n"
    "  family_order bigint PRIMARY KEY,\n"
    "  family_name text NOT NULL UNIQUE,\n"
    "  record bytea NOT NULL CHECK (length(record) = 339));\n"
    "CREATE TABLE family_child (\n"
    "  family_order bigint NOT NULL REFERENCES family ON DELETE CASCADE,\n"
    "  child_order smallint NOT NULL,\n"
    "  child_name text NOT NULL UNIQUE,\n"
    "  PRIMARY KEY (family_order, child_order));\n"
    "CREATE TABLE ledger_entry (\n"
    "  entry bigint PRIMARY KEY CHECK (entry > 0),\n"
    "  entry_date date NOT NULL,\n"
    "  kind text NOT NULL CHECK (kind IN ('opening', 'charge', 'payment', 'reversal')),\n"
    "  account text NOT NULL,\n"
    "  child_name text NOT NULL,\n"
    "  text text NOT NULL,\n"
    "  amount_cents bigint NOT NULL,\n"
    "  method text NOT NULL CHECK (method IN ('', 'cash', 'cheque', 'card', 'transfer')),\n"
    "  reference text NOT NULL,\n"
    "  receipt bigint UNIQUE CHECK (receipt > 0),\n"
    "  reverses bigint UNIQUE REFERENCES ledger_entry,\n"
    "  workstation text NOT NULL,\n"
    "  user_name text NOT NULL,\n"
    "  made_at timestamp NOT NULL,\n"
    "  record bytea NOT NULL CHECK (length(record) = 202),\n"
    "  CHECK ((kind = 'reversal') = (reverses IS NOT NULL)));\n"
    "CREATE INDEX ledger_entry_date ON ledger_entry (entry_date);\n"
    "CREATE FUNCTION ledger_entry_unchanged() RETURNS trigger LANGUAGE plpgsql AS\n"
    "  $$ BEGIN\n"
    "    IF to_jsonb(NEW) - 'child_name' - 'record' = to_jsonb(OLD) - 'child_name' - 'record'\n"
    "       AND substr(NEW.record, 1, 41) = substr(OLD.record, 1, 41)\n"
    "       AND substr(NEW.record, 68) = substr(OLD.record, 68) THEN\n"
    "      RETURN NEW;\n"
    "    END IF;\n"
    "    RAISE EXCEPTION 'a ledger entry is never changed: enter its reversal';\n"
    "  END $$;\n"
    "CREATE TRIGGER ledger_entry_append_only BEFORE UPDATE ON ledger_entry\n"
    "  FOR EACH ROW EXECUTE FUNCTION ledger_entry_unchanged();\n"
    "CREATE VIEW ledger_entry_money AS\n"
    "  SELECT e.entry, e.entry_date, e.kind,\n"
    "         COALESCE(NULLIF(e.account, ''), f.family_name, e.child_name) AS account,\n"
    "         e.child_name, e.text, (e.amount_cents / 100.0)::numeric(12, 2) AS amount,\n"
    "         e.method, e.reference, 'R' || e.receipt AS receipt, e.reverses,\n"
    "         r.entry AS reversed_by, e.workstation, e.user_name, e.made_at\n"
    "    FROM ledger_entry e\n"
    "    LEFT JOIN family_child c ON c.child_name = e.child_name AND e.account = ''\n"
    "    LEFT JOIN family f ON f.family_order = c.family_order\n"
    "    LEFT JOIN ledger_entry r ON r.reverses = e.entry;\n";

}  // namespace store
