#!/usr/bin/env bash
# The three reports through a CUPS queue: each arrives at the printer as one raw job,
# byte for byte the reviewed printout.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups.sh"
source "$(dirname "$0")/printing_journey.sh"
e2e_begin
cups_start

dir=$(printing_dir reports "cups")
start_brelo "$dir" "@1996-03-04 10:30:00"  # the year of the payments' year-to-date total

report_child_list
expect_job "$(cups_wait_job 1)" child_list_two.prn
report_information
expect_job "$(cups_wait_job 2)" information_sheet.prn
report_payments
expect_job "$(cups_wait_job 3)" payments_three.prn

quit_brelo
e2e_expect_eq "jobs at the printer" 3 "$(cups_job_count)"
e2e_pass
