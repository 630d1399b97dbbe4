#!/usr/bin/env bash
# A stopped CUPS queue need not stop the invoice: the printer's box offers to record the
# payment without printing, the payment is on disk with nothing sent, and once the queue
# is resumed Billing, Reprint an invoice prints that invoice, byte for byte the page the
# invoice itself prints.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups.sh"
source "$(dirname "$0")/billing_journey.sh"
e2e_begin
cups_start

dir=$(billing_dir not-ready "BEN JONES" 2.5 HOURLY "cups $CUPS_QUEUE")
cups_disable
start_at "$dir" "@1996-09-23 10:00:00"

open_invoice
e2e_wait_for "your printer is not ready"
e2e_wait_for "Record without printing"
e2e_keys M-r
hourly_invoice 09161996 09201996 50 8 8 8 8 7.5 0 0
e2e_keys F10
e2e_wait_for "Payment recorded, not printed: Billing, Reprint an invoice prints it"
e2e_expect_eq "child file: count, balance, paid to date" "1 48.75 50.00" "$(billing_child_file "$dir")"
e2e_expect_eq "jobs known to the print server" "" "$(lpstat -h "$CUPS_SERVER" -W all -o)"

cups_enable
e2e_keys b r
expect_job "$(cups_wait_job 1)" invoice_week1.prn
e2e_wait_for "File  Edit  Billing  Reports"
quit_brelo
e2e_expect_eq "child file after printing again" "1 48.75 50.00" "$(billing_child_file "$dir")"
e2e_expect_eq "jobs at the printer" 1 "$(cups_job_count)"
e2e_pass
