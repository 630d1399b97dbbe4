/*
 * Finds the folder's setting file, takes the one setting line out of it and lets libpq judge that
 * line. ReadDatabaseSetting reads the bytes, ConnectionStringOf picks the line and
 * CheckConnectionString tests it, so a string passes the same test whichever of the three it
 * enters by. No connection is opened here; failures name the place the text came from.
 */
#include "store/database_setting.h"

#include <libpq-fe.h>

#include <memory>

#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "store/pg_library.h"

namespace store {

namespace {

// "\r" counts as blank, so "host=db\r" from a DOS text file gives "host=db". The result is a view
// into `line` and must not outlive its characters.
std::string_view Trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

struct OptionsFree {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

}  // namespace

platform::Outcome<std::string> CheckConnectionString(std::string conninfo, std::string_view where) {
  if (auto loaded = LoadPgLibrary(); !loaded)
    return platform::Failure{std::string(where) + ": " + loaded.message()};
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, OptionsFree> options(PQconninfoParse(conninfo.c_str(), &error));
  if (!options) {
    // libpq leaves `error` null when memory ran out. Otherwise the message is copied here, because
    // Trimmed gives only a view of memory that the next line frees.
    std::string reason(error != nullptr ? Trimmed(error) : "out of memory");
    PQfreemem(error);
    return platform::Failure{std::string(where) + ": not a connection string: " + reason};
  }
  for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
    if (std::string_view(option->keyword) == "password" && option->val != nullptr &&
        *option->val != '\0') {
      return platform::Failure{
          std::string(where) +
          ": holds a password; remove it and put the password in libpq's password file "
          "(~/.pgpass, mode 0600, or the file PGPASSFILE or passfile= names)"};
    }
  }
  return conninfo;
}

platform::Outcome<std::string> ConnectionStringOf(std::string_view text, std::string_view where) {
  std::optional<std::string> setting;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank and comment lines are counted too, so the number in the message is the line's place in
    // the file.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    if (setting) {
      return platform::Failure{std::string(where) + ": line " + std::to_string(lineNumber) +
                               ": a second setting line; the file holds one connection string"};
    }
    setting = std::string(line);
  }
  if (!setting) return platform::Failure{std::string(where) + ": holds no connection string"};
  return CheckConnectionString(std::move(*setting), where);
}

platform::Outcome<std::optional<std::string>> ReadDatabaseSetting(
    const std::filesystem::path& dir) {
  auto listing = platform::DosFolderListing::Read(dir);
  if (!listing) return listing.failure();
  const auto found = listing->find(kDatabaseSettingName);
  // No setting file is a success without a value; a file that is listed but cannot be opened or
  // read is a failure, so it is not mistaken for a missing one.
  if (!found) return std::optional<std::string>{};
  const std::string where = found->string();
  platform::OpenedFile file = platform::OpenPlainFile(*found);
  if (file.state != platform::OpenedFile::Opened)
    return platform::Failure{where + ": " + file.problem()};
  std::string text;
  if (const int error = platform::ReadToEnd(file.fd, text); error != 0)
    return platform::Failure{where + ": cannot be read: " + std::generic_category().message(error)};
  auto conninfo = ConnectionStringOf(text, where);
  if (!conninfo) return conninfo.failure();
  return std::optional<std::string>(std::move(*conninfo));
}

}  // namespace store
