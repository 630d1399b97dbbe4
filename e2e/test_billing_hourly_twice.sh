#!/usr/bin/env bash
# An hourly child billed in two different weeks through a CUPS queue: the second invoice
# starts from the first one's balance owed, both pages arrive byte for byte as reviewed,
# and after a restart the payment history lists both payments and the totals.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups.sh"
source "$(dirname "$0")/billing_journey.sh"
e2e_begin
cups_start

# One new child paid 2.50 by the hour, printed through the CUPS queue.
dir=$(billing_dir billing "BEN JONES" 2.5 HOURLY cups)

# invoice FROM THROUGH PAID DAY... : Billing > Invoice for the only child, the seven days in
# the weekly-hours window, the period and the amount paid.
invoice() {
  open_invoice
  hourly_invoice "$@"
}

# Week one: 39.50 hours at 2.50 is 98.75; 50.00 paid leaves 48.75 owed.
start_at "$dir" "@1996-09-23 10:00:00"
invoice 09161996 09201996 50 8 8 8 8 7.5 0 0
e2e_wait_for "Hours Watched   :  39.50"
e2e_keys Tab
e2e_wait_for "Balance Owed    :  $ 48.75"  # being edited: left-aligned
e2e_keys F10
expect_job "$(cups_wait_job 1)" invoice_week1.prn
e2e_wait_for "File  Edit  Billing  Reports"
quit_brelo

# Week two: Amount Past Due starts at 48.75; 40 hours is 100.00, and 120.00 paid leaves 28.75.
start_at "$dir" "@1996-09-30 10:00:00"
invoice 09231996 09271996 120 8 8 8 8 8 0 0
e2e_wait_for "Amount Past Due :  $   48.75"
e2e_keys F10
expect_job "$(cups_wait_job 2)" invoice_week2.prn
quit_brelo

# After a restart the payment history lists both payments with the totals, printed for the
# only child without a list.
start_at "$dir" "@1996-10-01 09:00:00"
e2e_keys r p
expect_job "$(cups_wait_job 3)" payment_history.prn
grep -qF 'Sep 23, 1996       $ 50.00' "$CUPS_JOBS/job-3.prn" || e2e_fail "history lacks week one"
grep -qF 'Sep 30, 1996       $120.00' "$CUPS_JOBS/job-3.prn" || e2e_fail "history lacks week two"
quit_brelo

e2e_expect_eq "jobs at the printer" 3 "$(cups_job_count)"
e2e_pass
