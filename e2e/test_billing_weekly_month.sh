#!/usr/bin/env bash
# A weekly child billed every week from December into January through a CUPS queue, paying
# less than is due: the running balance passes 1,000.00 and is shown, stored and printed
# whole, and the January invoice's year to date counts January's payment only.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups.sh"
source "$(dirname "$0")/billing_journey.sh"
e2e_begin
cups_start

dir=$(billing_dir month "AMY SMITH" 300 WEEKLY cups)

# week N DAY FROM THROUGH PAST TOTAL BALANCE : the invoice made on DAY (YYYY-MM-DD) for the
# period FROM to THROUGH with 20.00 paid; the screen shows the amounts as given (each
# right-aligned in its seven columns) before F10, and the page arrives as job N.
week() {
  local n=$1 day=$2 from=$3 through=$4 past=$5 total=$6 balance=$7
  start_at "$dir" "@$day 10:00:00"
  weekly_invoice "$from" "$through" 20
  e2e_wait_for "Amount Past Due :  \$$past"
  e2e_keys Tab
  e2e_wait_for "Amount Total    :  \$$total"
  e2e_wait_for "Balance Owed    :  \$$balance"
  e2e_keys F10
  WEEK_JOB=$(cups_wait_job "$n")
  e2e_wait_for "File  Edit  Billing  Reports"
  quit_brelo
}

# job_has FILE LINE : the page holds the line (CR LF ended).
job_has() {
  grep -qF -- "$2"$'\r' "$1" || e2e_fail "$(basename "$1") lacks the line: $2"
}

week 1 1996-12-09 12021996 12061996 "    0.00" "  300.00" "  280.00"
week 2 1996-12-16 12091996 12131996 "  280.00" "  580.00" "  560.00"
week 3 1996-12-23 12161996 12201996 "  560.00" "  860.00" "  840.00"
week 4 1996-12-30 12231996 12271996 "  840.00" " 1140.00" " 1120.00"
job_has "$WEEK_JOB" "Amount Past Due : \$840.00"
job_has "$WEEK_JOB" "Total Due       : \$1140.00"
job_has "$WEEK_JOB" "Balance Owed    : \$1120.00"
job_has "$WEEK_JOB" "Total Amount Paid Year To Date : \$ 80.00"
job_has "$WEEK_JOB" "Total Amount Outstanding       : \$1120.00"
e2e_expect_eq "child file after December" "4 1120.00 80.00" "$(billing_child_file "$dir")"

# January: the year to date starts again; the stored paid-to-date total runs on.
week 5 1997-01-06 12301996 01031997 " 1120.00" " 1420.00" " 1400.00"
expect_job "$WEEK_JOB" invoice_month_january.prn
job_has "$WEEK_JOB" "Total Amount Paid Year To Date : \$ 20.00"
job_has "$WEEK_JOB" "Total Amount Outstanding       : \$1400.00"
e2e_expect_eq "child file after January" "5 1400.00 100.00" "$(billing_child_file "$dir")"

e2e_expect_eq "jobs at the printer" 5 "$(cups_job_count)"
e2e_pass
