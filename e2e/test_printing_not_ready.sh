#!/usr/bin/env bash
# A stopped CUPS queue: message 5 appears, with the queue and its state under the text,
# and keeps appearing while the queue stays stopped, Esc abandons the job with not a byte sent, and once the queue is resumed Enter
# prints the job.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups.sh"
source "$(dirname "$0")/printing_journey.sh"
e2e_begin
cups_start
NOT_READY="your printer is not ready"

dir=$(printing_dir not-ready "cups $CUPS_QUEUE")
cups_disable
start_brelo "$dir"

report_child_list
e2e_wait_for "$NOT_READY"
e2e_wait_for "Printer queue $CUPS_QUEUE: the queue is stopped"
e2e_keys Enter
sleep 0.5
e2e_wait_for "$NOT_READY"  # tested again, still stopped
e2e_keys Escape
e2e_wait_gone "$NOT_READY"
e2e_expect_eq "jobs known to the print server after Esc" "" \
  "$(lpstat -h "$CUPS_SERVER" -W all -o)"

report_child_list
e2e_wait_for "$NOT_READY"
cups_enable
e2e_keys Enter
expect_job "$(cups_wait_job 1)" child_list_two.prn
e2e_screen | grep -qF "$NOT_READY" && e2e_fail "message 5 came back once the queue was ready"

quit_brelo
e2e_expect_eq "jobs at the printer" 1 "$(cups_job_count)"
e2e_pass
