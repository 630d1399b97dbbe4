#!/usr/bin/env bash
# Installing a second time replaces the program but keeps the user's data files.
source "$(dirname "$0")/installer_journey.sh"
installer_begin

installer_run "$MEDIUM/INSTALL" Tab Enter
installer_finish
dir="$E2E_HOME/BRELO"
printf 'the children' > "$dir/Breloinf.400"
printf 'old program' > "$dir/Brelo4.Exe"
chmod 644 "$dir/Brelo4.Exe"

installer_run "$MEDIUM/INSTALL" Tab Enter
e2e_wait_for "Breloinf.400   kept: your data there was not replaced"
installer_finish
e2e_expect_eq "child file after reinstalling" "the children" "$(cat "$dir/Breloinf.400")"
cmp -s "$MEDIUM/Brelo4.Exe" "$dir/Brelo4.Exe" || e2e_fail "the program was not replaced"
e2e_expect_eq "mode of the replaced program" 755 "$(file_mode "$dir/Brelo4.Exe")"
e2e_pass
