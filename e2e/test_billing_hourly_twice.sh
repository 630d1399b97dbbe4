#!/usr/bin/env bash
# An hourly child billed in two different weeks through a CUPS queue: the second invoice
# starts from the first one's balance owed, both pages arrive byte for byte as reviewed,
# and after a restart the payment history lists both payments and the totals.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups.sh"
e2e_begin
cups_start

GOLDEN="$E2E_SOURCE/tests/golden/billing/journey"
dir="$E2E_TMP/billing"
mkdir -p "$dir"
cp "$E2E_SOURCE/dist/BRELOMNU.400" "$E2E_SOURCE/dist/CurrPrnt.400" "$dir/"
echo cups > "$dir/Printer.400"

# One new child paid 2.50 by the hour, and the day care's own record, as the forms store them.
python3 - "$dir" <<'PY'
import os, struct, sys
def put(rec, offset, capacity, text, pad=False):
    text = text.ljust(capacity) if pad else text[:capacity]
    rec[offset] = len(text)
    rec[offset + 1:offset + 1 + len(text)] = text.encode("ascii")
child = bytearray(b" " * 5033)
put(child, 0, 25, "BEN JONES", pad=True)
child[54] = 0
child[434:444] = struct.pack("<QH", 0xA000000000000000, 0x4000)  # 2.5 as an 80-bit real
put(child, 444, 6, "HOURLY")
child[5031:5033] = b"\0\0"
provider = bytearray(b" " * 158)
for offset, capacity, text in [(0, 25, "SUNNY DAYS DAYCARE"), (26, 25, "ANN BAKER"),
                               (52, 25, "12 ELM STREET"), (78, 20, "SPRINGFIELD"), (99, 2, "IL"),
                               (102, 5, "62701"), (108, 20, "DC-4411"),
                               (129, 18, "12175550123"), (148, 9, "123456789")]:
    put(provider, offset, capacity, text)
open(os.path.join(sys.argv[1], "BRELOINF.400"), "wb").write(child)
open(os.path.join(sys.argv[1], "MYINFO.400"), "wb").write(provider)
PY

start_at() {
  e2e_start "$dir" xterm-256color "$1" env CUPS_SERVER="$CUPS_SERVER" "$BRELO4"
  e2e_wait_for "File  Edit  Billing  Reports"
}

quit_brelo() {
  e2e_keys M-x
  e2e_expect_eq "exit code" 0 "$(e2e_wait_exit)"
  e2e_end_session
}

expect_job() {
  cmp -s "$1" "$GOLDEN/$2" || e2e_fail "job $(basename "$1") differs from $2: $(cmp "$1" "$GOLDEN/$2" 2>&1)"
}

# invoice FROM THROUGH PAID DAY... : Billing > Invoice for the only child, the seven days in
# the weekly-hours window, the period, the amount paid, then F10.
invoice() {
  local from=$1 through=$2 paid=$3 day
  shift 3
  e2e_keys b i
  e2e_wait_for "Weekly Hours"
  for day in "$@"; do
    e2e_type "$day"
    e2e_keys Tab
  done
  e2e_keys Enter
  e2e_wait_for "Press ESC to Cancel - F10 To Save And Print"
  e2e_keys Tab
  e2e_type "$from"  # the digit after a full date goes on to Through
  e2e_type "$through"
  e2e_keys Tab Tab Tab Tab Tab  # Hours Watched, Amount Due, Past Due, Total, Amount Paid
  e2e_type "$paid"
}

# Week one: 39.50 hours at 2.50 is 98.75; 50.00 paid leaves 48.75 owed.
start_at "@1996-09-23 10:00:00"
invoice 09161996 09201996 50 8 8 8 8 7.5 0 0
e2e_wait_for "Hours Watched   :  39.50"
e2e_keys Tab
e2e_wait_for "Balance Owed    :  $ 48.75"  # being edited: left-aligned
e2e_keys F10
expect_job "$(cups_wait_job 1)" invoice_week1.prn
e2e_wait_for "File  Edit  Billing  Reports"
quit_brelo

# Week two: Amount Past Due starts at 48.75; 40 hours is 100.00, and 120.00 paid leaves 28.75.
start_at "@1996-09-30 10:00:00"
invoice 09231996 09271996 120 8 8 8 8 8 0 0
e2e_wait_for "Amount Past Due :  $  48.75"
e2e_keys F10
expect_job "$(cups_wait_job 2)" invoice_week2.prn
quit_brelo

# After a restart the payment history lists both payments with the totals.
start_at "@1996-10-01 09:00:00"
e2e_keys r p
expect_job "$(cups_wait_job 3)" payment_history.prn
grep -qF 'Sep 23, 1996       $ 50.00' "$CUPS_JOBS/job-3.prn" || e2e_fail "history lacks week one"
grep -qF 'Sep 30, 1996       $120.00' "$CUPS_JOBS/job-3.prn" || e2e_fail "history lacks week two"
quit_brelo

e2e_expect_eq "jobs at the printer" 3 "$(cups_job_count)"
e2e_pass
