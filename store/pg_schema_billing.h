// The schema step that adds the billing run's data: what a billed entry bills, in typed
// columns of ledger_entry beside its detail record's bytes (null for an entry that bills
// nothing), the deposit kinds of an entry, and the billing setup's tables. The entries stay
// append-only: an UPDATE may change the child's name alone, in the entry and in what it bills
// (a child renamed).
#pragma once

namespace store {

inline constexpr const char* kBillingTablesStep =
    "ALTER TABLE ledger_entry\n"
    "  ADD COLUMN charge_kind text CHECK (charge_kind IN ('tuition', 'discount', 'latefee')),\n"
    "  ADD COLUMN billed_child text,\n"
    "  ADD COLUMN billed_from date,\n"
    "  ADD COLUMN billed_through date,\n"
    "  ADD COLUMN worked_out_cents bigint,\n"
    "  ADD COLUMN typed_over boolean,\n"
    "  ADD COLUMN payer_part boolean,\n"
    "  ADD COLUMN billed_record bytea CHECK (length(billed_record) = 202),\n"
    "  ADD CONSTRAINT ledger_entry_billed_whole CHECK (num_nulls(charge_kind, billed_child,\n"
    "    billed_from, billed_through, worked_out_cents, typed_over, payer_part, billed_record)\n"
    "    IN (0, 8)),\n"
    "  DROP CONSTRAINT ledger_entry_kind_check,\n"
    "  ADD CONSTRAINT ledger_entry_kind_check CHECK (kind IN ('opening', 'charge', 'payment',\n"
    "    'reversal', 'deposit', 'deposit-applied', 'deposit-refunded'));\n"
    "CREATE INDEX ledger_entry_billed ON ledger_entry (billed_child, billed_from)\n"
    "  WHERE billed_child IS NOT NULL;\n"
    "CREATE OR REPLACE FUNCTION ledger_entry_unchanged() RETURNS trigger LANGUAGE plpgsql AS\n"
    "  $$ BEGIN\n"
    "    IF to_jsonb(NEW) - 'child_name' - 'record' - 'billed_child' - 'billed_record'\n"
    "         = to_jsonb(OLD) - 'child_name' - 'record' - 'billed_child' - 'billed_record'\n"
    "       AND substr(NEW.record, 1, 41) = substr(OLD.record, 1, 41)\n"
    "       AND substr(NEW.record, 68) = substr(OLD.record, 68)\n"
    "       AND (NEW.billed_record IS NULL) = (OLD.billed_record IS NULL)\n"
    "       AND (NEW.billed_record IS NULL\n"
    "            OR (substr(NEW.billed_record, 1, 16) = substr(OLD.billed_record, 1, 16)\n"
    "                AND substr(NEW.billed_record, 43) = substr(OLD.billed_record, 43))) THEN\n"
    "      RETURN NEW;\n"
    "    END IF;\n"
    "    RAISE EXCEPTION 'a ledger entry is never changed: enter its reversal';\n"
    "  END $$;\n"
    "CREATE TABLE billing_settings (\n"
    "  settings_row integer PRIMARY KEY CHECK (settings_row = 1),\n"
    "  closing_minutes integer NOT NULL,\n"
    "  grace_minutes integer NOT NULL,\n"
    "  block_minutes integer NOT NULL CHECK (block_minutes >= 1),\n"
    "  block_fee_cents bigint NOT NULL,\n"
    "  sibling_discount numeric(5, 2) NOT NULL,\n"
    "  weekly_without_visits boolean NOT NULL,\n"
    "  record bytea NOT NULL CHECK (length(record) = 96));\n"
    "CREATE TABLE payer (\n"
    "  payer_order bigint PRIMARY KEY,\n"
    "  payer_name text NOT NULL UNIQUE,\n"
    "  record bytea NOT NULL CHECK (length(record) = 96));\n"
    "CREATE TABLE subsidy (\n"
    "  subsidy_order bigint PRIMARY KEY,\n"
    "  child_name text NOT NULL,\n"
    "  payer_name text NOT NULL,\n"
    "  per text NOT NULL CHECK (per IN ('week', 'hour', 'percent')),\n"
    "  amount_cents bigint NOT NULL,\n"
    "  percent numeric(5, 2) NOT NULL,\n"
    "  from_date date NOT NULL,\n"
    "  through_date date,\n"
    "  record bytea NOT NULL CHECK (length(record) = 96));\n";

}  // namespace store
