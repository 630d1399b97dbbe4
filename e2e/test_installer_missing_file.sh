#!/usr/bin/env bash
# A medium that lacks a file: the closing screen names it, the rest is installed.
source "$(dirname "$0")/installer_journey.sh"
installer_begin

medium="$E2E_TMP/medium"
cp -a "$MEDIUM" "$medium"
rm "$medium/BreloNot.400"

installer_run "$medium/INSTALL" Tab Enter
e2e_wait_for "BreloNot.400   not copied: missing from the installation medium"
e2e_wait_for "Installation Incomplete. Press Enter To Exit"
installer_finish
[ ! -e "$E2E_HOME/BRELO/BreloNot.400" ] || e2e_fail "a missing file was installed"
[ -x "$E2E_HOME/BRELO/Brelo4.Exe" ] || e2e_fail "the other files were not installed"
e2e_pass
