#!/usr/bin/env bash
# Esc on the panel installs nothing; the closing line still waits for Enter.
source "$(dirname "$0")/installer_journey.sh"
installer_begin

installer_run "$MEDIUM/INSTALL" Escape
e2e_wait_for "Nothing was installed."
e2e_wait_for "Installation Complete. Press Enter To Exit"
e2e_screen | grep -qF "Thank You for trying BRELO" || e2e_fail "the panel was not drawn again"
installer_finish
[ -z "$(ls -A "$E2E_HOME")" ] || e2e_fail "something was made: $(ls -A "$E2E_HOME")"
e2e_pass
