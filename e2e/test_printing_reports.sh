#!/usr/bin/env bash
# The three reports through a CUPS queue: each arrives at the printer as one raw job,
# byte for byte the reviewed printout, and the bottom line then says where it went. The
# program is not linked with the print server's library: it loads it at the first job.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups.sh"
source "$(dirname "$0")/printing_journey.sh"
e2e_begin
cups_start

ldd "$BRELO4" | grep -q libcups && e2e_fail "brelo4 is linked with libcups: $(ldd "$BRELO4" | grep libcups)"

dir=$(printing_dir reports "cups")
start_brelo "$dir" "@1996-03-04 10:30:00"  # the year of the payments' year-to-date total
pid=$(brelo_pid)
grep -q libcups "/proc/$pid/maps" && e2e_fail "libcups was loaded before anything was printed"

report_child_list
expect_job "$(cups_wait_job 1)" child_list_two.prn
e2e_wait_for "Sent to queue $CUPS_QUEUE"
grep -q libcups "/proc/$pid/maps" || e2e_fail "libcups is not loaded after a CUPS job"
e2e_keys Right
sleep 0.3
bottom_line | grep -qF "Sent to" && e2e_fail "the bottom line kept the notice after a key: $(bottom_line)"
report_information
expect_job "$(cups_wait_job 2)" information_sheet.prn
e2e_wait_for "Sent to queue $CUPS_QUEUE"
report_payments
expect_job "$(cups_wait_job 3)" payments_three.prn

quit_brelo
e2e_expect_eq "jobs at the printer" 3 "$(cups_job_count)"
e2e_pass
