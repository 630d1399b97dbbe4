#!/usr/bin/env bash
# A folder whose Database.400 names a database that cannot be reached: brelo4 ends with one
# line and exit code 1 before it takes the terminal, and changes no file of the folder.
source "$(dirname "$0")/lib.sh"
e2e_begin

dir=$(e2e_fresh_dir folder)
# A server's socket folder where no server listens: nothing leaves this machine.
printf '# the day care database\nhost=%s/no-server dbname=brelo_elm\n' "$dir" > "$dir/Database.400"
contents() { (cd "$dir" && ls -A && md5sum -- *) | md5sum; }
before=$(contents)

e2e_start "$dir" xterm-256color "" "$BRELO4"
e2e_expect_eq "brelo4 exit code" 1 "$(e2e_wait_exit)"
e2e_wait_for "BRELO 4 cannot start: cannot connect to the database: "
e2e_end_session

e2e_expect_eq "folder unchanged" "$before" "$(contents)"
e2e_pass
