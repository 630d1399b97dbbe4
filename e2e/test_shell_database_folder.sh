#!/usr/bin/env bash
# A folder whose Database.400 names a database: brelo4, which works on data files only,
# refuses to start with one line and exit code 1, and changes no file of the folder.
source "$(dirname "$0")/lib.sh"
e2e_begin

dir=$(e2e_fresh_dir folder)
printf '# the day care database\nhost=db.example dbname=brelo_elm\n' > "$dir/Database.400"
contents() { (cd "$dir" && ls -A && md5sum -- *) | md5sum; }
before=$(contents)

e2e_start "$dir" xterm-256color "" "$BRELO4"
e2e_expect_eq "brelo4 exit code" 1 "$(e2e_wait_exit)"
e2e_wait_for "BRELO 4 cannot start: $dir/Database.400 names a database"
e2e_end_session

e2e_expect_eq "folder unchanged" "$before" "$(contents)"
e2e_pass
