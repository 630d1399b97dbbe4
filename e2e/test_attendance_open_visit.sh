#!/usr/bin/env bash
# A visit left open over the weekend in a real terminal: Monday's list says since when,
# signing the child in asks about Friday's visit and closes it at the time typed, flagged
# for the office, and xfer4 lists it to mend, corrects it and voids a visit.
source "$(dirname "$0")/lib.sh"
e2e_begin
source "$(dirname "$0")/attendance_journey.sh"

door "1996-09-13 08:20:00"  # Friday
at_door 0 Enter             # Amy, brought by her father
e2e_wait_for "IN 08:20"
close_door

door "1996-09-16 08:10:00"  # Monday
e2e_wait_for "AMY SMITH                  IN Fri 08:20"
E2E_SESSION=door
e2e_keys Home Enter
e2e_wait_for "A VISIT LEFT OPEN"
e2e_screen | grep -qF "in since Fri 09/13/1996 08:20, never out." || e2e_fail "the box lacks the visit"
e2e_type "1700"
e2e_keys Enter
e2e_wait_for "Someone else"
e2e_keys Enter
e2e_wait_for "AMY SMITH                  IN 08:10"
close_door

# xfer4 runs on today's clock: Monday's visit, never signed out, is open by now too.
open=$("$XFER4" -C "$dir" attendance open)
e2e_expect_eq "visits to mend" \
  "AMY SMITH  09/13/1996  08:20-17:00  flagged: closed late at the door
AMY SMITH  09/16/1996  08:10-open  open: never signed out" "$open"
"$XFER4" -C "$dir" attendance correct "amy smith" 09/13/1996 --reason "Her mother came at five" \
  >"$E2E_TMP/out" 2>&1 || e2e_fail "correct: $(cat "$E2E_TMP/out")"
"$XFER4" -C "$dir" attendance void "AMY SMITH" 09/16/1996 --reason "Was Ben" \
  >"$E2E_TMP/out" 2>&1 || e2e_fail "void: $(cat "$E2E_TMP/out")"
e2e_expect_eq "nothing to mend" "No visit to mend." "$("$XFER4" -C "$dir" attendance open)"
visits=$("$XFER4" -C "$dir" export attendance)
printf '%s\n' "$visits" | grep -qF $'AMY SMITH,1996-09-13,08:20,1996-09-13,17:00,8.67,BOB SMITH,,no,yes,no,no,Her mother came at five\r' ||
  e2e_fail "export lacks Friday's corrected visit: $visits"
printf '%s\n' "$visits" | grep -qF $'AMY SMITH,1996-09-16,08:10,,,,BOB SMITH,,no,yes,yes,no,Was Ben\r' ||
  e2e_fail "export lacks Monday's voided visit: $visits"
"$XFER4" -C "$dir" check >"$E2E_TMP/check" 2>&1 || e2e_fail "check: $(cat "$E2E_TMP/check")"
e2e_pass
