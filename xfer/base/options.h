// The options of a command line, parsed by one table of every option the program knows.
// Each command says which of them it accepts.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"

namespace xfer {

struct Options {
  std::optional<std::filesystem::path> dataDir;     // -C DIR
  std::optional<std::filesystem::path> outputFile;  // -o FILE
  std::optional<std::filesystem::path> pdfFile;     // --pdf FILE
  std::optional<std::string> childName;             // --child NAME
  std::optional<std::filesystem::path> backupDir;   // --backup-dir DIR
  std::optional<std::string> endedBefore;           // --ended-before MM/DD/YYYY
  std::optional<std::string> from;                  // --from MM/DD/YYYY
  std::optional<std::string> to;                    // --to MM/DD/YYYY
  std::optional<std::string> database;              // --database CONNINFO
  std::vector<std::string> children;                // every --child NAME, in order
  std::optional<std::string> through;               // --through MM/DD/YYYY
  std::optional<std::string> asOf;                  // --as-of MM/DD/YYYY
  std::optional<std::string> date;                  // --date MM/DD/YYYY
  std::optional<std::string> method;                // --method cash|cheque|card|transfer
  std::optional<std::string> reference;             // --ref TEXT
  std::optional<std::string> text;                  // --text TEXT
  std::optional<std::string> account;               // --account ACCOUNT
  // A visit typed or corrected (xfer4 attendance).
  std::optional<std::string> timeIn, timeOut;         // --in HH:MM, --out HH:MM
  std::optional<std::string> broughtBy, collectedBy;  // --brought NAME, --collected NAME
  std::optional<std::string> visitNumber;             // --visit N
  std::optional<std::string> reason;                  // --reason TEXT (a visit's, an entry's)
  bool stillOpen = false;                             // --open: no time out
  // The billing setup (xfer4 payer, subsidy, settings).
  std::optional<std::string> payer;                // --payer NAME
  std::optional<std::string> amount;               // --amount AMOUNT
  std::optional<std::string> per;                  // --per week|hour|percent
  std::optional<std::string> closing;              // --closing HH:MM
  std::optional<std::string> grace, block;         // --grace, --block MINUTES
  std::optional<std::string> blockFee;             // --block-fee AMOUNT
  std::optional<std::string> siblingDiscount;      // --sibling-discount PERCENT
  std::optional<std::string> weeklyWithoutVisits;  // --weekly-without-visits yes|no
  bool deposit = false;                            // pay --deposit: held apart
  bool json = false;
  bool archive = false;  // archived children too
  bool dryRun = false;
  bool noBackup = false;
  bool yes = false;
  bool force = false;
  bool allowSameName = false;
  bool asTyped = false;
  bool replace = false;  // copy into a database that holds data
  bool print = false;
  bool post = false;   // store what the command works out
  bool table = false;  // the emergency table of all current children
  bool help = false;
  bool version = false;
  std::vector<std::string> operands;  // the words that are not options, in order
};

struct OptionRow {
  std::string_view name;       // "--json"
  std::string_view shortName;  // "-o", or empty
  std::string_view valueName;  // "FILE" for an option that takes a value; empty for a flag
  std::string_view help;
  void (*apply)(Options&, std::string_view value);
};

// The option of that long or short name; nullptr when the program has none.
const OptionRow* FindOption(std::string_view nameOrShortName);

// Parses `args`, taking only the options named in `accepted` (by their long names). An
// option value may follow as the next word or, for a long option, after "=". A failure is a
// usage error.
platform::Outcome<Options> ParseOptions(std::span<const std::string_view> args,
                                        std::span<const std::string_view> accepted);

// The one operand as a year of four digits (close-year, statement); nothing otherwise.
std::optional<int> YearOperand(const Options& options);

}  // namespace xfer
