/*
 * Holds the program's commands as one constant table, which AllCommands hands out whole and
 * FindCommand searches by name. A row ties a command's name to its operands, summary, options,
 * example and the Run function that does its work, so help and execution draw on the same data.
 * The option lists stand first because the rows refer to them. They hold names only, to be looked
 * up with FindOption; a name it does not find drops out of the help without an error, so the
 * spelling here must agree with the option table.
 */
#include "xfer/base/commands.h"

#include <array>

namespace xfer {

namespace {

// The order within a list is the order in which the usage line and the command's help show the
// options. A period ends with --to here, but with --through in the lists of statement, ledger and
// bill-run.
constexpr std::string_view kExportOptions[] = {"--output", "--json", "--archive", "--from", "--to"};
constexpr std::string_view kAttendanceSheetOptions[] = {"--output", "--print", "--pdf", "--child"};
constexpr std::string_view kEmergencyOptions[] = {"--output", "--print", "--pdf", "--child",
                                                  "--table"};
// Serves both forms of the command, YEAR and --account with a period. The list cannot say which
// options belong together, so the usage line brackets all eight beside YEAR and only the summary
// tells the forms apart.
constexpr std::string_view kStatementOptions[] = {"--output",  "--print",   "--pdf",  "--child",
                                                  "--archive", "--account", "--from", "--through"};
// The same four names as the attendance sheet's list, but a separate array: an option added to one
// does not reach the other.
constexpr std::string_view kReportOptions[] = {"--output", "--print", "--pdf", "--child"};
constexpr std::string_view kCheckOptions[] = {"--output"};
// The operands name none of these, so the usage line brackets all eight, whichever of add,
// correct, void or open they suit. The operand "open" and the option --open are different words.
constexpr std::string_view kVisitOptions[] = {"--in",        "--out",   "--open",   "--brought",
                                              "--collected", "--visit", "--reason", "--output"};
// The first three names also begin the lists of import, archive, unarchive, delete and restore.
// Each list is written out in full, so a change to the shared three has to be made in all six.
constexpr std::string_view kCloseYearOptions[] = {"--dry-run", "--no-backup", "--backup-dir",
                                                  "--force"};
constexpr std::string_view kImportOptions[] = {"--dry-run", "--no-backup", "--backup-dir",
                                               "--allow-same-name", "--as-typed"};
// The operands already show --ended-before and --child as alternatives, so UsageLine brackets only
// the first three names. Both must still be listed here, or they would be missing from the
// command's option help.
constexpr std::string_view kArchiveOptions[] = {"--dry-run", "--no-backup", "--backup-dir",
                                                "--ended-before", "--child"};
constexpr std::string_view kUnarchiveOptions[] = {"--dry-run", "--no-backup", "--backup-dir",
                                                  "--child", "--allow-same-name"};
// --child stands in the operands without brackets, which is how the usage line marks it as needed;
// --yes is bracketed like the other optional words.
constexpr std::string_view kDeleteOptions[] = {"--dry-run", "--no-backup", "--backup-dir",
                                               "--child", "--yes"};
constexpr std::string_view kRestoreOptions[] = {"--dry-run", "--no-backup", "--backup-dir",
                                                "--force"};
// Both names are written inside the operands, next to the copy-in they go with, so UsageLine adds
// nothing after "copy-out DIR".
constexpr std::string_view kDatabaseOptions[] = {"--replace", "--backup-dir"};
constexpr std::string_view kFamilyOptions[] = {"--child", "--json", "--output"};
// --date and --method are part of the operands; the usage line brackets the other six, from --ref
// to --deposit.
constexpr std::string_view kPayOptions[] = {"--date",   "--method", "--ref", "--child",
                                            "--output", "--print",  "--pdf", "--deposit"};
// Four of the five are in the operands. Only --through is bracketed, so the usage line shows a
// subsidy's end as optional.
constexpr std::string_view kSubsidyOptions[] = {"--payer", "--amount", "--per", "--from",
                                                "--through"};
// The command has no operands, so its usage line is the name followed by these six in brackets.
constexpr std::string_view kSettingsOptions[] = {"--closing",
                                                 "--grace",
                                                 "--block",
                                                 "--block-fee",
                                                 "--sibling-discount",
                                                 "--weekly-without-visits"};
constexpr std::string_view kApplyDepositOptions[] = {"--date", "--child"};
constexpr std::string_view kRefundDepositOptions[] = {"--date", "--method", "--ref"};
// All three are in the operands, so the usage line of charge ends with them and has no brackets at
// all.
constexpr std::string_view kChargeOptions[] = {"--date", "--child", "--text"};
// --reason is in the operands and shown as needed, while --date is bracketed.
constexpr std::string_view kReverseOptions[] = {"--reason", "--date"};
constexpr std::string_view kLedgerOptions[] = {"--from", "--through", "--json", "--output"};
// Shared by balances and ageing: a name added here is offered by both.
constexpr std::string_view kAsOfOptions[] = {"--as-of", "--json", "--output"};
// --from and --through are in the operands, so the usage line brackets only the five from --post
// on.
constexpr std::string_view kBillRunOptions[] = {"--from",  "--through", "--post",  "--json",
                                                "--print", "--pdf",     "--output"};

// Replaces the general help of these four options in bill-run's own help; --post, --print and
// --output keep the option table's wording. A row takes effect only if its option is also in
// kBillRunOptions, since OptionLines walks that list and not this one.
constexpr OptionHelp kBillRunHelp[] = {
    {"--from", "the period's first day"},
    {"--through", "the period's last day"},
    {"--json", "JSON instead of the table"},
    {"--pdf", "write the posted run's invoices as a PDF file, one per account"},
};

// The array's size is deduced, so a command is added by adding a row; the order of the rows is the
// order AllCommands gives. The fields are positional: name, operands, summary, options, example,
// function, then framing and own help, which may be left off. bill-run must state its framing to
// reach the own help behind it. Framing belongs to the whole command and not to an operand: family
// is Changing even for "list". Commands without options of their own, such as backup and payer,
// still need the {} to keep the later fields in place.
constexpr std::array kCommands{
    Command{"export", "children|payments|attendance|ledger",
            "Writes every child (or every payment, every visit signed in at the door, "
            "--from and --to a date, or every entry of the accounts) as CSV, or as JSON with "
            "--json.",
            kExportOptions, "xfer4 export children -o children.csv", RunExport},
    Command{"statement", "YEAR",
            "The year-end statement of child-care payments of YEAR, for each child with a "
            "payment entered that year; with --account, --from and --through instead, an "
            "account's statement for the period.",
            kStatementOptions, "xfer4 statement 1996 --child \"Amy Smith\" --pdf amy-1996.pdf",
            RunStatement},
    Command{"emergency", "",
            "The emergency and allergy sheet of every current child, or with --table one page "
            "of them all, for field trips.",
            kEmergencyOptions, "xfer4 emergency --table --print", RunEmergency},
    Command{"report", "child-list|information|history",
            "BRELO's child list, information sheet or payment history, as the printer gets it "
            "(-o FILE, standard output), printed or as a PDF.",
            kReportOptions, "xfer4 report history --child \"Amy Smith\" --pdf amy.pdf", RunReport},
    Command{"attendance-sheet", "MONTH/YEAR",
            "Each child's days of the month: times in and out, who brought and collected the "
            "child, the day's hours and the month's total; as text, printed or as a PDF.",
            kAttendanceSheetOptions, "xfer4 attendance-sheet 09/1996 --child \"Amy Smith\" --print",
            RunAttendanceSheet},
    Command{"attendance", "add|correct|void CHILD MM/DD/YYYY | open",
            "Types in a visit from a paper sheet (add), corrects one or voids one signed in "
            "by mistake, with a reason; open lists the visits for the office to mend.",
            kVisitOptions,
            "xfer4 attendance correct \"Amy Smith\" 09/16/1996 --out 16:40 --reason \"Forgot "
            "to sign out\"",
            RunAttendanceChange, Framing::Changing},
    Command{"check", "",
            "Reads every data file and reports each problem; exit 0 clean, 1 problems, 2 "
            "usage or I/O error.",
            kCheckOptions, "xfer4 check -C ~/BRELO", RunCheck, Framing::Checking},
    Command{"backup",
            "DIR",
            "Copies every data file into a new folder of DIR named by date and time.",
            {},
            "xfer4 backup ~/brelo-backups",
            RunBackup,
            Framing::BackingUp},
    Command{"close-year", "YEAR",
            "Moves every payment entry of YEAR and before out of the children's records into "
            "the payment history BRELOPAY.400, so that new invoices have room.",
            kCloseYearOptions, "xfer4 close-year 1996 --dry-run", RunCloseYear, Framing::Changing},
    Command{"import", "children FILE.csv",
            "Adds the children of a CSV table in the layout of \"export children\"; nothing is "
            "added when any row is bad.",
            kImportOptions, "xfer4 import children roster.csv", RunImport, Framing::Changing},
    Command{"archive", "--ended-before MM/DD/YYYY | --child NAME",
            "Moves children who left, payments included, from the child file to the archive "
            "BRELOARC.400.",
            kArchiveOptions, "xfer4 archive --ended-before 07/01/1996", RunArchive,
            Framing::Changing},
    Command{"unarchive", "--child NAME", "Moves one archived child back to the child file.",
            kUnarchiveOptions, "xfer4 unarchive --child \"Amy Smith\"", RunUnarchive,
            Framing::Changing},
    Command{"delete", "--child NAME",
            "Removes a child's record and payment history for good, after asking (the backups "
            "still hold them).",
            kDeleteOptions, "xfer4 delete --child \"Amy Smith\"", RunDelete, Framing::Changing},
    Command{"restore", "BACKUP_DIR",
            "Puts the data files of a backup folder back, after a backup of the current ones.",
            kRestoreOptions, "xfer4 restore BACKUPS/BRELO-19970301-093000", RunRestore,
            Framing::Changing},
    Command{"accounts",
            "start MM/DD/YYYY",
            "Starts the family accounts: each child's Balance Owed, rounded to the cent, becomes "
            "an opening entry on that date.",
            {},
            "xfer4 accounts start 03/01/1996",
            RunAccounts,
            Framing::Changing},
    Command{"family", "add NAME --child CHILD ... | remove NAME [--child CHILD] | list",
            "Makes a family of the children it pays for, adds or removes children, removes a "
            "family, or lists the families.",
            kFamilyOptions, "xfer4 family add SMITH --child \"Amy Smith\" --child \"Ben Smith\"",
            RunFamily, Framing::Changing},
    Command{"pay", "ACCOUNT AMOUNT --date MM/DD/YYYY --method METHOD",
            "Records a payment to a family's account (or a child's, or a payer's), gives it a "
            "receipt number and writes the receipt where asked; with --deposit, a deposit held "
            "apart from the balance until applied.",
            kPayOptions, "xfer4 pay SMITH 105.00 --date 03/22/1996 --method card --print", RunPay,
            Framing::Changing},
    Command{"charge", "ACCOUNT AMOUNT --date MM/DD/YYYY --child CHILD --text TEXT",
            "Records a one-off charge to a child of the account, such as a registration fee.",
            kChargeOptions,
            "xfer4 charge SMITH 25.00 --date 03/01/1996 --child \"Amy Smith\" --text Registration",
            RunCharge, Framing::Changing},
    Command{"reverse", "ENTRY --reason TEXT",
            "Corrects an entry by its reversal: an entry of the opposite amount that names it, "
            "dated today or --date.",
            kReverseOptions, "xfer4 reverse 12 --reason \"typed 950 for 95\"", RunReverse,
            Framing::Changing},
    Command{"apply-deposit", "ACCOUNT AMOUNT",
            "Applies part or all of the deposit an account holds to its balance, where it pays "
            "as a payment does; dated today or --date.",
            kApplyDepositOptions, "xfer4 apply-deposit JONES 150.00", RunApplyDeposit,
            Framing::Changing},
    Command{"refund-deposit", "ACCOUNT AMOUNT",
            "Gives back part or all of the deposit an account holds; dated today or --date.",
            kRefundDepositOptions, "xfer4 refund-deposit JONES 150.00 --method cheque",
            RunRefundDeposit, Framing::Changing},
    Command{"payer",
            "add NAME",
            "Adds a payer who pays a part of some children's tuition (a county): an account of "
            "its own, under a name no family or child has.",
            {},
            "xfer4 payer add COUNTY",
            RunPayer,
            Framing::Changing},
    Command{"subsidy",
            "add CHILD --payer NAME --amount AMOUNT --per week|hour|percent --from MM/DD/YYYY",
            "Gives a child a payer's part of its tuition from a date (through --through): an "
            "amount a week or an hour, or a percent of each tuition charge.",
            kSubsidyOptions,
            "xfer4 subsidy add \"Cara Jones\" --payer COUNTY --amount 110.00 --per week --from "
            "03/01/1996",
            RunSubsidy, Framing::Changing},
    Command{"settings", "",
            "Shows the billing settings, or changes those given: the closing time, the late "
            "fee's grace, block and fee per block, the sibling discount and whether a weekly "
            "child is billed a week without any visit.",
            kSettingsOptions, "xfer4 settings --closing 18:00 --block 15 --block-fee 5.00",
            RunSettings, Framing::Changing},
    Command{"ledger", "[ACCOUNT]",
            "The entries of every account, or of one, with the running balance.", kLedgerOptions,
            "xfer4 ledger SMITH --from 03/01/1996 --through 03/31/1996", RunLedger},
    Command{"balances", "", "Every account's balance, as of a date with --as-of.", kAsOfOptions,
            "xfer4 balances --as-of 03/31/1996 --json", RunBalances},
    Command{"ageing", "",
            "What every account owes by the age of its unpaid charges (0-30, 31-60, 61-90, over "
            "90 days) and its credit, as of a date (default today).",
            kAsOfOptions, "xfer4 ageing --as-of 03/31/1996", RunAgeing},
    Command{"bill-run", "--from MM/DD/YYYY --through MM/DD/YYYY",
            "Every current child's charges of the period, worked out from its rate and its "
            "visits, with discounts, late pick-up fees and payers' parts; --post stores them "
            "(once) and -o, --pdf or --print then writes each family's invoice.",
            kBillRunOptions, "xfer4 bill-run --from 03/25/1996 --through 03/29/1996 --post",
            RunBillRun, Framing::Changing, kBillRunHelp},
    Command{"db", "init | copy-in [--replace] [--backup-dir DIR] | copy-out DIR",
            "Makes BRELO's tables in an empty PostgreSQL database, copies the folder's data "
            "files into it, or copies it out as a folder of data files.",
            kDatabaseOptions, "xfer4 db copy-out ~/brelo-copy", RunDatabase, Framing::Database},
};

}  // namespace

// The span looks into the constant table, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const Command> AllCommands() {
  return kCommands;
}

// Null when no command has this name, which the caller must test before use. The whole name has to
// match, case included: "close" does not find "close-year". The first match is returned, so a
// second row with the same name would never be reached. The pointer leads into the constant table
// and must not be freed.
const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace xfer
