/*
 * Turns the words of a command line into an Options value, driven by one table. ParseOptions walks
 * the words once from left to right: a word is an operand, the marker "--", or an option, which
 * FindOption looks up by either name and Accepted then checks against the list the caller passed.
 * The row found says whether a value is needed, and its function stores it. Values are kept as
 * typed, so the parser judges no date, time or amount. The first bad word ends parsing with a
 * failure, and the options gathered so far are dropped.
 */
#include "xfer/base/options.h"

#include <algorithm>
#include <array>

namespace xfer {

namespace {

// A new option needs a row here and a field in Options; the parser itself stays as it is. An empty
// third column makes the row a flag, whose function is handed an empty value and ignores it. The
// functions copy what they are given, so the Options do not depend on the words they were parsed
// from. Giving an option again replaces its earlier value, except that --child also collects them.
constexpr std::array kOptions{
    OptionRow{"--directory", "-C", "DIR", "the data folder (default: the working directory)",
              [](Options& o, std::string_view v) { o.dataDir = std::filesystem::path(v); }},
    OptionRow{"--output", "-o", "FILE", "write to FILE instead of standard output",
              [](Options& o, std::string_view v) { o.outputFile = std::filesystem::path(v); }},
    OptionRow{"--json", "", "", "JSON instead of CSV",
              [](Options& o, std::string_view) { o.json = true; }},
    OptionRow{"--print", "", "", "send it to the printer that Printer.400 names",
              [](Options& o, std::string_view) { o.print = true; }},
    OptionRow{"--post", "", "", "store the run's charges in the accounts",
              [](Options& o, std::string_view) { o.post = true; }},
    OptionRow{"--table", "", "", "one table of every current child on one page, for a trip",
              [](Options& o, std::string_view) { o.table = true; }},
    OptionRow{"--pdf", "", "FILE", "write a PDF file, one page per child",
              [](Options& o, std::string_view v) { o.pdfFile = std::filesystem::path(v); }},
    OptionRow{"--child", "", "NAME",
              "only the child of that name (case and trailing spaces do not matter)",
              [](Options& o, std::string_view v) {
                // The last --child ends up in childName, while children gathers them all: "--child
                // ANN --child BOB" leaves childName BOB and children ANN, BOB.
                o.childName = std::string(v);
                o.children.emplace_back(v);
              }},
    OptionRow{"--archive", "", "", "archived children too",
              [](Options& o, std::string_view) { o.archive = true; }},
    OptionRow{"--dry-run", "-n", "", "show what would change and change nothing",
              [](Options& o, std::string_view) { o.dryRun = true; }},
    OptionRow{"--no-backup", "", "", "change the files without a backup first",
              [](Options& o, std::string_view) { o.noBackup = true; }},
    OptionRow{"--backup-dir", "", "DIR", "make the backup in DIR (default: BACKUPS in the folder)",
              [](Options& o, std::string_view v) { o.backupDir = std::filesystem::path(v); }},
    OptionRow{"--ended-before", "", "MM/DD/YYYY", "every child whose End Date is before the date",
              [](Options& o, std::string_view v) { o.endedBefore = std::string(v); }},
    OptionRow{"--in", "", "HH:MM", "the visit's time in",
              [](Options& o, std::string_view v) { o.timeIn = std::string(v); }},
    OptionRow{"--out", "", "HH:MM", "the visit's time out",
              [](Options& o, std::string_view v) { o.timeOut = std::string(v); }},
    OptionRow{"--open", "", "", "the visit has no time out (the child is still there)",
              [](Options& o, std::string_view) { o.stillOpen = true; }},
    OptionRow{"--brought", "", "NAME", "who brought the child",
              [](Options& o, std::string_view v) { o.broughtBy = std::string(v); }},
    OptionRow{"--collected", "", "NAME", "who collected the child",
              [](Options& o, std::string_view v) { o.collectedBy = std::string(v); }},
    OptionRow{"--visit", "", "N", "the Nth visit of the day (in the order signed in)",
              [](Options& o, std::string_view v) { o.visitNumber = std::string(v); }},
    OptionRow{"--reason", "", "TEXT", "why the visit is corrected or voided, or the entry reversed",
              [](Options& o, std::string_view v) { o.reason = std::string(v); }},
    OptionRow{"--from", "", "MM/DD/YYYY", "visits or entries from the date on",
              [](Options& o, std::string_view v) { o.from = std::string(v); }},
    OptionRow{"--to", "", "MM/DD/YYYY", "visits up to the date",
              [](Options& o, std::string_view v) { o.to = std::string(v); }},
    OptionRow{"--through", "", "MM/DD/YYYY", "entries up to the date",
              [](Options& o, std::string_view v) { o.through = std::string(v); }},
    OptionRow{"--as-of", "", "MM/DD/YYYY", "counting only the entries dated on or before the date",
              [](Options& o, std::string_view v) { o.asOf = std::string(v); }},
    OptionRow{"--date", "", "MM/DD/YYYY", "the date of the payment or charge",
              [](Options& o, std::string_view v) { o.date = std::string(v); }},
    OptionRow{"--method", "", "METHOD", "how it was paid: cash, cheque, card or transfer",
              [](Options& o, std::string_view v) { o.method = std::string(v); }},
    OptionRow{"--ref", "", "TEXT", "a reference, such as the cheque's number",
              [](Options& o, std::string_view v) { o.reference = std::string(v); }},
    OptionRow{"--text", "", "TEXT", "what the charge is for",
              [](Options& o, std::string_view v) { o.text = std::string(v); }},
    OptionRow{"--account", "", "ACCOUNT", "the account: a family's name or a child's",
              [](Options& o, std::string_view v) { o.account = std::string(v); }},
    OptionRow{"--payer", "", "NAME", "the payer who pays the subsidy (see xfer4 payer add)",
              [](Options& o, std::string_view v) { o.payer = std::string(v); }},
    OptionRow{"--amount", "", "AMOUNT", "the subsidy's amount a week or an hour, or its percent",
              [](Options& o, std::string_view v) { o.amount = std::string(v); }},
    OptionRow{"--per", "", "PER", "what the amount is of: week, hour or percent",
              [](Options& o, std::string_view v) { o.per = std::string(v); }},
    OptionRow{"--closing", "", "HH:MM", "the day care's closing time",
              [](Options& o, std::string_view v) { o.closing = std::string(v); }},
    OptionRow{"--grace", "", "MINUTES", "the minutes after closing before a late fee",
              [](Options& o, std::string_view v) { o.grace = std::string(v); }},
    OptionRow{"--block", "", "MINUTES", "the minutes of each started block of a late fee",
              [](Options& o, std::string_view v) { o.block = std::string(v); }},
    OptionRow{"--block-fee", "", "AMOUNT", "the late fee of each started block",
              [](Options& o, std::string_view v) { o.blockFee = std::string(v); }},
    OptionRow{"--sibling-discount", "", "PERCENT",
              "the discount on the tuition of each child of a family after the first",
              [](Options& o, std::string_view v) { o.siblingDiscount = std::string(v); }},
    OptionRow{"--weekly-without-visits", "", "yes|no",
              "whether a weekly child is billed a week without any visit",
              [](Options& o, std::string_view v) { o.weeklyWithoutVisits = std::string(v); }},
    OptionRow{"--deposit", "", "", "a deposit, held apart from the balance until applied",
              [](Options& o, std::string_view) { o.deposit = true; }},
    OptionRow{"--yes", "-y", "", "do not ask for confirmation",
              [](Options& o, std::string_view) { o.yes = true; }},
    OptionRow{"--force", "", "",
              "restore a backup that check finds damaged; close a year not ended",
              [](Options& o, std::string_view) { o.force = true; }},
    OptionRow{"--allow-same-name", "", "", "add a child even when one of that name exists",
              [](Options& o, std::string_view) { o.allowSameName = true; }},
    OptionRow{"--as-typed", "", "", "keep the case of text (default: upper case, as on colour)",
              [](Options& o, std::string_view) { o.asTyped = true; }},
    OptionRow{"--database", "", "CONNINFO",
              "the database (default: the one the folder's Database.400 names)",
              [](Options& o, std::string_view v) { o.database = std::string(v); }},
    OptionRow{"--replace", "", "", "copy into a database that holds data, after a backup of it",
              [](Options& o, std::string_view) { o.replace = true; }},
    OptionRow{"--help", "-h", "", "show this help",
              [](Options& o, std::string_view) { o.help = true; }},
    OptionRow{"--version", "", "", "show the version",
              [](Options& o, std::string_view) { o.version = true; }},
};

// The row's long name is compared, not the word typed, so "-o" passes where the list holds
// "--output".
bool Accepted(const OptionRow& option, std::span<const std::string_view> accepted) {
  return std::find(accepted.begin(), accepted.end(), option.name) != accepted.end();
}

}  // namespace

// The rows have static storage, so the pointer returned stays valid for the whole run.
const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& option : kOptions) {
    // Without the emptiness test an empty name would match the first row that has no short name.
    if (option.name == name || (!option.shortName.empty() && option.shortName == name))
      return &option;
  }
  return nullptr;
}

platform::Outcome<Options> ParseOptions(std::span<const std::string_view> args,
                                        std::span<const std::string_view> accepted) {
  Options options;
  bool onlyOperands = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view word = args[i];
    // A lone "-" and an empty word are too short to be options and count as operands. A negative
    // number such as "-5" is looked up as an option and fails, unless it follows "--" or is taken
    // as an option's value.
    if (onlyOperands || word.size() < 2 || word.front() != '-') {
      options.operands.emplace_back(word);
      continue;
    }
    // The marker itself is dropped. A later "--" is caught by the test above and kept as an
    // operand.
    if (word == "--") {
      onlyOperands = true;
      continue;
    }
    // Whether a value was given is kept apart from its text, because it may be empty: "--text="
    // stores an empty text and does not take the next word.
    std::string_view inlineValue;
    bool hasInlineValue = false;
    if (word.starts_with("--")) {
      // Split at the first "=" so that the value may hold more of them: "--database=host=db" gives
      // the name "--database" and the value "host=db". Short options are not split, so "-o=x" is
      // looked up whole and is unknown.
      if (const std::size_t eq = word.find('='); eq != std::string_view::npos) {
        inlineValue = word.substr(eq + 1);
        hasInlineValue = true;
        word = word.substr(0, eq);
      }
    }
    const OptionRow* option = FindOption(word);
    // An option that exists but is not accepted here gets the same answer as one the table lacks.
    // By now the word has lost any "=value", so the message names just the option.
    if (option == nullptr || !Accepted(*option, accepted)) {
      return platform::Failure{"unknown option " + std::string(word)};
    }
    if (option->valueName.empty()) {
      // Refused rather than ignored, since "--json=no" would otherwise switch JSON on.
      if (hasInlineValue) return platform::Failure{std::string(word) + " takes no value"};
      option->apply(options, {});
      continue;
    }
    if (!hasInlineValue) {
      if (i + 1 >= args.size()) {
        return platform::Failure{std::string(word) + " needs a value (" +
                                 std::string(option->valueName) + ")"};
      }
      // The next word is taken whatever it looks like, so "--text --json" stores "--json" as the
      // text. Moving i on keeps the loop from parsing that word again.
      inlineValue = args[++i];
    }
    option->apply(options, inlineValue);
  }
  return options;
}

// A missing, an extra and a malformed operand all give the same empty result, so the caller cannot
// tell them apart.
std::optional<int> YearOperand(const Options& options) {
  if (options.operands.size() != 1) return std::nullopt;
  const std::string& word = options.operands[0];
  // Only digits pass, so signs and spaces are refused, and four digits always fit an int, which is
  // why stoi cannot throw below. "0000" gives 0.
  if (word.size() != 4 || word.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(word);
}

}  // namespace xfer
