#!/usr/bin/env bash
# The door's lists in a real terminal: letters typed together find a child and then the
# person who brings the child, a pause starts the letters anew, and the box of someone
# else's name says its keys and takes the name with Enter.
source "$(dirname "$0")/lib.sh"
e2e_begin
source "$(dirname "$0")/attendance_journey.sh"

door "1996-09-16 08:00:00"
E2E_SESSION=door
e2e_type "a"
sleep 2  # a pause: the next letter starts anew, so "c" is Cal, not "ac"
e2e_type "c"
e2e_keys Enter
e2e_wait_for "Who brought CAL YOUNG"
e2e_screen | grep -qF "Enter takes   Esc leaves" || e2e_fail "the list does not say its keys"
e2e_type "so"  # Someone else, past SUE YOUNG
e2e_keys Enter
e2e_wait_for "WHO BROUGHT THE CHILD"
e2e_screen | grep -qF "Enter or F10 takes it   Esc leaves" || e2e_fail "the box does not say its keys"
e2e_type "Uncle Joe"
e2e_keys Enter
e2e_wait_gone "WHO BROUGHT THE CHILD"
e2e_screen | grep -qE "CAL YOUNG +IN 08:00" || e2e_fail "Cal is not signed in"
close_door
"$XFER4" -C "$dir" export attendance | grep -qF "UNCLE JOE" || e2e_fail "the visit is not on file"
e2e_pass
