#!/usr/bin/env bash
# The installer of the build folder is no installation medium: the panel says where the
# medium is, INSTALL makes and copies nothing, and the closing line says so.
source "$(dirname "$0")/installer_journey.sh"
installer_begin

installer_run "$BRELO4_INSTALL" Tab Enter
e2e_wait_for "Nothing Was Installed. Press Enter To Exit"
# The notice may be wrapped over the rows of the instructions: compare without blanks.
notice=$(e2e_screen | sed -n '12,15p' | cut -c4-77 | tr -d ' \n')
wanted=$(printf 'This folder is not an installation medium: run INSTALL from %s.' "$MEDIUM" | tr -d ' ')
[[ "$notice" == *"$wanted"* ]] || e2e_fail "the panel does not name the medium: $notice"
installer_finish
[ -z "$(ls -A "$E2E_HOME")" ] || e2e_fail "something was made: $(ls -A "$E2E_HOME")"
e2e_pass
