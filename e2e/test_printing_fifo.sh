#!/usr/bin/env bash
# A printer device that is a pipe: with nobody reading it is not ready (message 5 says
# why, and Esc works); with a reader the job goes through and the bottom line says so;
# once the reader has gone it is not ready again; a reader that goes away in the middle
# of a job fails the job with the reason, and the program keeps answering keys and ends
# normally instead of being killed by SIGPIPE.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/printing_journey.sh"
e2e_begin
NOT_READY="your printer is not ready"
reader=
stop_reader() {
  [ -n "$reader" ] || return 0
  kill "$reader" 2>/dev/null || true
  wait "$reader" 2>/dev/null || true
  reader=
}
trap 'stop_reader; e2e_cleanup' EXIT

dir=$(printing_dir fifo "device printer.fifo")
mkfifo "$dir/printer.fifo"
# Enough children that the child list is larger than any pipe holds.
for ((i = 0; i < 120; i++)); do cat "$GOLDEN/journey/BRELOINF.400"; done > "$dir/BRELOINF.400"
start_brelo "$dir"

report_child_list
e2e_wait_for "$NOT_READY" 5
e2e_wait_for "Printer printer.fifo: no such device, or nothing reads from it"
e2e_keys Escape
sleep 0.3
e2e_screen | grep -qF "$NOT_READY" && e2e_fail "message 5 stayed after Esc"
e2e_keys f
e2e_wait_for "Printer driver"  # the menu still answers
e2e_keys Escape

# A reader that takes everything.
cat "$dir/printer.fifo" > "$E2E_TMP/received" &
reader=$!
report_child_list
e2e_wait_for "Sent to printer.fifo"
for ((i = 0; i < 100; i++)); do
  tail -c 3 "$E2E_TMP/received" | cmp -s - <(printf '\f\r\n') && break
  sleep 0.1
done
tail -c 3 "$E2E_TMP/received" | cmp -s - <(printf '\f\r\n') || e2e_fail "the reader did not get the whole job"
head -c 2 "$E2E_TMP/received" | cmp -s - <(printf '\033@') || e2e_fail "the reader did not get the job"
stop_reader

report_child_list
e2e_wait_for "Printer printer.fifo: nothing reads from it any more"
e2e_keys Escape
sleep 0.3

# A reader that goes away after its first read, in the middle of the job.
# It says when it holds the pipe open, and then waits for the first bytes.
python3 - "$dir/printer.fifo" "$E2E_TMP/reader-ready" <<'PY' &
import os, select, sys
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
open(sys.argv[2], "w").close()
select.select([fd], [], [])
os.read(fd, 1000)
os.close(fd)
PY
reader=$!
for ((i = 0; i < 100; i++)); do
  [ -e "$E2E_TMP/reader-ready" ] && break
  sleep 0.1
done
report_child_list
e2e_wait_for "The printout did not reach the printer:"
e2e_wait_for "nothing reads from it any more"
wait "$reader"
reader=
e2e_keys Enter
sleep 0.3
e2e_screen | grep -qF "did not reach" && e2e_fail "the failure box stayed after Enter"

quit_brelo
e2e_pass
