#!/usr/bin/env bash
# Esc on the panel installs nothing, the closing line says so and waits for Enter.
source "$(dirname "$0")/installer_journey.sh"
installer_begin

installer_run "$MEDIUM/INSTALL" Escape
e2e_wait_for "Nothing Was Installed. Press Enter To Exit"
if e2e_screen | grep -qF "Installation Complete"; then
  e2e_fail "the closing screen claims an installation"
fi
e2e_screen | grep -qF "Thank You for trying BRELO" || e2e_fail "the panel was not drawn again"
installer_finish
[ -z "$(ls -A "$E2E_HOME")" ] || e2e_fail "something was made: $(ls -A "$E2E_HOME")"
e2e_pass
