#!/usr/bin/env bash
# Installs from the medium into a fresh home and starts the installed program there.
source "$(dirname "$0")/installer_journey.sh"
installer_begin

installer_run "$MEDIUM/INSTALL" Tab Enter
e2e_screen | grep -qF "files copied to C:\\BRELO" || e2e_screen | grep -qF "files installed in C:\\BRELO" ||
  e2e_fail "no summary of the installation"
e2e_screen | grep -qF "missing from the installation medium" && e2e_fail "a file is listed as missing"
e2e_screen | grep -qF "Installation Complete. Press Enter To Exit" || e2e_fail "the closing line is not complete"
installer_finish

dir="$E2E_HOME/BRELO"
[ -x "$dir/Brelo4.Exe" ] || e2e_fail "the installed program is missing or cannot run"
[ -s "$dir/Brelo4.txt" ] || e2e_fail "the manual was not installed as Brelo4.txt"
e2e_expect_eq "mode of the child file" 600 "$(file_mode "$dir/Breloinf.400")"
e2e_expect_eq "mode of the program" 755 "$(file_mode "$dir/Brelo4.Exe")"
[ -x "$dir/Xfer4.Exe" ] || e2e_fail "the installed data program is missing or cannot run"
e2e_expect_eq "mode of the data program" 755 "$(file_mode "$dir/Xfer4.Exe")"
(cd "$dir" && ./Xfer4.Exe check >"$E2E_TMP/check.txt" 2>&1) || e2e_fail "xfer4 check of the fresh install: $(cat "$E2E_TMP/check.txt")"
grep -qF "No problems found." "$E2E_TMP/check.txt" || e2e_fail "xfer4 check did not report a clean folder"
cmp -s "$MEDIUM/BreloMnu.400" "$dir/BreloMnu.400" || e2e_fail "the menu file differs from the medium's"

tmux -S "$E2E_SOCKET" kill-session -t "$E2E_SESSION"
e2e_start "$dir" xterm-mono "" ./Brelo4.Exe
e2e_wait_for "File  Edit  Billing  Reports"
e2e_keys M-x
e2e_expect_eq "program exit code" 0 "$(e2e_wait_exit)"
e2e_pass
