#!/usr/bin/env bash
# The door (`brelo4 --attendance`) and the office (`brelo4`) in two windows on one folder:
# children signed in at the door appear on the office's "Who is here" while it runs, and a
# visit ended at the door is in the hourly child's invoice's weekly hours. Then the office
# window is closed while the invoice is open, and the door window while it asks who brought
# a child: nothing on disk is lost, the file stays whole (xfer4 check is clean), the door
# goes on working after the office is gone, and the folder opens again in both.
source "$(dirname "$0")/lib.sh"
e2e_begin
source "$(dirname "$0")/attendance_journey.sh"

# Monday morning: the office runs, then the door starts beside it.
office "1996-09-16 07:55:00"
who_is_here "0 children here"
leave_who_is_here
door "1996-09-16 08:00:00"
at_door 0 Enter  # Amy, brought by her father
e2e_wait_for "IN 08:00"
at_door 1 Enter  # Ben
who_is_here "2 children here"
e2e_wait_for "AMY SMITH                  08:00            BOB SMITH"
e2e_wait_for "BEN JONES                  08:00            TOM JONES"
leave_who_is_here

# At half past twelve a door copy started afresh signs Amy out; the office, still open
# since the morning, sees it at once.
close_door
door "1996-09-16 12:30:00"
e2e_wait_for "IN 08:00"
at_door 0 Down Enter  # collected by her mother
e2e_wait_for "OUT 12:30"
who_is_here "1 child here"
e2e_wait_for "BEN JONES                  08:00            TOM JONES"
leave_who_is_here
E2E_SESSION=office
e2e_keys M-b i
e2e_wait_for "AMY SMITH"
e2e_keys Enter
e2e_wait_for "Weekly Hours"
e2e_screen | grep -qE 'MONDAY +: +4\.50' || e2e_fail "Monday's hours are not 4.50"

# The office window is closed with the invoice open; the door goes on.
E2E_SESSION=office e2e_end_session
at_door 2 Enter  # Cal
e2e_wait_for "IN 12:30"
at_door 1 Enter  # Ben, collected by his father
e2e_wait_for "OUT 12:30"
# The door window is closed while it asks who brings Amy back.
at_door 0
e2e_end_session

"$XFER4" -C "$dir" check >"$E2E_TMP/check" 2>&1 || e2e_fail "check: $(cat "$E2E_TMP/check")"
grep -qF "No problems found." "$E2E_TMP/check" || e2e_fail "check: $(cat "$E2E_TMP/check")"
visits=$("$XFER4" -C "$dir" export attendance)
e2e_expect_eq "header and visits on file" 4 "$(printf '%s\n' "$visits" | wc -l)"
for row in 'AMY SMITH,1996-09-16,08:00,1996-09-16,12:30,4.50,BOB SMITH,JANE SMITH,no,no' \
  'BEN JONES,1996-09-16,08:00,1996-09-16,12:30,4.50,TOM JONES,TOM JONES,no,no' \
  'CAL YOUNG,1996-09-16,12:30,,,,RAY YOUNG,,no,no'; do
  printf '%s\n' "$visits" | grep -qF "$row,no,no,"$'\r' || e2e_fail "export lacks $row: $visits"
done

# The folder opens again in both: the office sees Cal here, the door shows him in.
office "1996-09-16 13:00:00"
who_is_here "1 child here"
e2e_wait_for "CAL YOUNG                  12:30            RAY YOUNG"
leave_who_is_here
door "1996-09-16 13:00:00"
e2e_wait_for "IN 12:30"
e2e_wait_for "OUT 12:30"
close_door
quit_office
e2e_pass
