#!/usr/bin/env bash
# Three children signed in and out at the door over a week, one collected by someone not on
# the list (confirmed, flagged); on Friday the door and the office run on the same folder:
# a child signed in at the door is on the office's "Who is here", the hourly child's invoice
# opens with the hours of the days attended, a door closed mid-way loses nothing, and the
# attendance sheet and xfer4's export show the same visits.
source "$(dirname "$0")/lib.sh"
e2e_begin
source "$(dirname "$0")/attendance_journey.sh"

# Monday: all three in, brought by their fathers; out in the afternoon, Ben by someone else.
door "1996-09-16 08:00:00"
at_door 0 Enter
e2e_wait_for "IN 08:00"
at_door 1 Enter
at_door 2 Enter
close_door
door "1996-09-16 16:40:00"
at_door 0 Down Enter  # Amy, collected by her mother
e2e_wait_for "OUT 16:40"
at_door 1 End Enter
e2e_type "UNCLE JOE"
e2e_keys F10
e2e_wait_for "UNCLE JOE is not on the list of BEN JONES"
e2e_keys Enter
at_door 2 Enter
close_door

# Tuesday: Amy only, 07:45 to 12:00.
door "1996-09-17 07:45:00"
at_door 0 Enter
close_door
door "1996-09-17 12:00:00"
at_door 0 Enter
close_door

# Friday: the door and the office at the same time.
door "1996-09-20 08:30:00"
at_door 2 Enter  # Cal in at the door
e2e_wait_for "IN 08:30"
office "1996-09-20 10:00:00"
who_is_here "1 child here"
e2e_wait_for "CAL YOUNG                  08:30            RAY YOUNG"
leave_who_is_here
# Amy's invoice: the week's hours are in the window, Monday 8.67 and Tuesday 4.25.
e2e_keys b i
e2e_wait_for "AMY SMITH"
e2e_keys Enter
e2e_wait_for "Weekly Hours"
e2e_screen | grep -qE 'MONDAY +: +8\.67' || e2e_fail "Monday's hours are not 8.67"
e2e_screen | grep -qE 'TUESDAY +: +4\.25' || e2e_fail "Tuesday's hours are not 4.25"
e2e_keys Escape
e2e_wait_gone "Weekly Hours"

# The door is closed while it asks who brings Amy: nothing is recorded, the file stays whole.
at_door 0
e2e_end_session
visits=$("$XFER4" -C "$dir" export attendance)
e2e_expect_eq "header and visits on file" 6 "$(printf '%s\n' "$visits" | wc -l)"
e2e_expect_eq "records whole" 0 "$(( $(stat -c %s "$dir/BRELOATT.400") % 114 ))"
quit_office

# The export and the sheet show the same visits.
printf '%s\n' "$visits" | grep -qF $'BEN JONES,1996-09-16,08:00,1996-09-16,16:40,8.67,TOM JONES,UNCLE JOE,yes,no,no,no,\r' ||
  e2e_fail "export lacks Ben's Monday: $visits"
printf '%s\n' "$visits" | grep -qF $'AMY SMITH,1996-09-17,07:45,1996-09-17,12:00,4.25,BOB SMITH,BOB SMITH,no,no,no,no,\r' ||
  e2e_fail "export lacks Amy's Tuesday: $visits"
printf '%s\n' "$visits" | grep -qF $'CAL YOUNG,1996-09-20,08:30,,,,RAY YOUNG,,no,no,no,no,\r' ||
  e2e_fail "export lacks Cal still here: $visits"
sheet=$("$XFER4" -C "$dir" attendance-sheet 09/1996 --child "amy smith")
grep -qF "09/16 08:00 16:40        8.67    BOB SMITH              JANE SMITH" <<<"$sheet" ||
  e2e_fail "sheet lacks Amy's Monday: $sheet"
grep -qF "Total hours for the month: 12.92" <<<"$sheet" || e2e_fail "sheet total: $sheet"
e2e_pass
