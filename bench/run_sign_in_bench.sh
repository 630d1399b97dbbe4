#!/usr/bin/env bash
# Runs sign_in_bench (a release build's, or the program given) with its repetitions in a
# random order, so that one door and four doors at once meet the same moments of a disk
# shared with other work, and prints the README's table from the medians of door_ms, and the
# same for a plain append and flush of the records.
# REPETITIONS (default 7) sets how many runs each case has.
set -euo pipefail
bench=${1:-build/release/bench/sign_in_bench}
"$bench" --benchmark_repetitions="${REPETITIONS:-7}" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true --benchmark_format=csv \
  2>/dev/null | awk -F, '
  # "SignInAndOut/db:1/children:255/year:0/real_time/threads:4_median",...,door_ms
  $1 ~ /^"AppendAndFlush.*_median"$/ {
    plain[$1 ~ /threads:4/ ? 4 : 1] = $NF
    next
  }
  $1 ~ /_median"$/ {
    match($1, /db:[01]/); db = substr($1, RSTART + 3, 1)
    match($1, /children:[0-9]+/); children = substr($1, RSTART + 9, RLENGTH - 9)
    match($1, /year:[01]/); year = substr($1, RSTART + 5, 1)
    doors = $1 ~ /threads:4/ ? 4 : 1
    ms[db, children, year, doors] = $NF
  }
  END {
    print "| Store, children | no visit | a year | year / none | four doors (none / year) | four / one |"
    print "|---|---|---|---|---|---|"
    split("255 10000", sizes, " ")
    for (db = 0; db <= 1; ++db)
      for (s = 1; s <= 2; ++s) {
        c = sizes[s]
        none = ms[db, c, 0, 1]; year = ms[db, c, 1, 1]
        fourNone = ms[db, c, 0, 4]; fourYear = ms[db, c, 1, 4]
        if (none == "" || year == "" || fourNone == "" || fourYear == "") continue
        printf "| %s, %s | %.2f ms | %.2f ms | %.2f | %.2f / %.2f ms | %.1f / %.1f |\n",
               db ? "database" : "folder", c == 10000 ? "10,000" : c, none, year,
               year / none, fourNone, fourYear, fourNone / none, fourYear / year
      }
    if (plain[1] != "" && plain[4] != "")
      printf "\nA plain append and flush, twice: %.2f ms, four at once %.2f ms (%.1f)\n",
             plain[1], plain[4], plain[4] / plain[1]
  }'
