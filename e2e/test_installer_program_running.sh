#!/usr/bin/env bash
# Reinstalling while the installed program runs there: the installer says so and replaces
# nothing; once the program is left, the same installation goes through.
source "$(dirname "$0")/installer_journey.sh"
installer_begin

installer_run "$MEDIUM/INSTALL" Tab Enter
installer_finish
dir="$E2E_HOME/BRELO"

E2E_SESSION=program
e2e_start "$dir" xterm-mono "" ./Brelo4.Exe
e2e_wait_for "File  Edit  Billing  Reports"
program_exit=$E2E_EXIT
E2E_SESSION=journey
printf 'manual of the user' > "$dir/Brelo4.txt"

installer_run "$MEDIUM/INSTALL" Tab Enter
e2e_wait_for "BRELO 4 is running in C:\\BRELO, so nothing was copied."
e2e_wait_for "Leave the program there first, then install again."
e2e_wait_for "Nothing Was Installed. Press Enter To Exit"
installer_finish
e2e_expect_eq "manual while the program ran" "manual of the user" "$(cat "$dir/Brelo4.txt")"

tmux -S "$E2E_SOCKET" send-keys -t program M-x
for _ in $(seq 200); do [ -s "$program_exit" ] && break; sleep 0.1; done
e2e_expect_eq "program exit code" 0 "$(cat "$program_exit" 2>/dev/null)"

installer_run "$MEDIUM/INSTALL" Tab Enter
e2e_wait_for "Installation Complete. Press Enter To Exit"
installer_finish
cmp -s "$MEDIUM/Brelo4.Doc" "$dir/Brelo4.txt" || e2e_fail "the manual was not replaced afterwards"
e2e_pass
