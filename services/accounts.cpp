#include "services/accounts.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "ledger/balance.h"
#include "records/ledger_record.h"

namespace services {

namespace {

std::string Cut(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

std::string UserName() {
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name) return entry->pw_name;
  if (const char* user = std::getenv("USER")) return user;
  return {};
}

}  // namespace

ledger::Money ChildPart(const ledger::Ledger& ledger, std::string_view child) {
  if (const ledger::Family* family = ledger::FamilyOf(ledger.families, child)) {
    const auto account = ledger::AccountNamed(ledger, family->name);
    if (!account) return {};
    for (const ledger::ChildPart& part : ledger::ChildParts(*family, account->entries))
      if (part.child == child) return part.part;
    return {};
  }
  const auto account = ledger::AccountNamed(ledger, child);
  return account ? ledger::BalanceOf(account->entries) : ledger::Money{};
}

std::vector<std::pair<std::string, ledger::Money>> OwedParts(const ledger::Ledger& after,
                                                             std::string_view account) {
  std::vector<std::string> children{std::string(account)};
  if (const ledger::Family* family = ledger::FamilyNamed(after.families, account))
    children = family->children;
  std::vector<std::pair<std::string, ledger::Money>> parts;
  for (const std::string& child : children) parts.emplace_back(child, ChildPart(after, child));
  return parts;
}

std::string AccountOfChild(const ledger::Ledger& ledger, std::string_view child) {
  const ledger::Family* family = ledger::FamilyOf(ledger.families, child);
  return family ? family->name : std::string(child);
}

ledger::Ledger WithEntries(const ledger::Ledger& now, std::vector<ledger::Entry>& entries) {
  ledger::Ledger after = now;
  std::uint32_t next = ledger::NextEntryNumber(now.entries);
  for (ledger::Entry& entry : entries) {
    if (entry.number == ledger::Entry::kNew) entry.number = next++;
    after.entries.push_back(entry);
  }
  return after;
}

void MarkMade(const AppState& state, ledger::Entry& entry) {
  std::array<char, 256> host{};
  if (::gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
  entry.workstation = Cut(host.data(), records::entry::workstation.capacity);
  entry.user = Cut(UserName(), records::entry::user.capacity);
  entry.madeAt = state.clock.now();
}

}  // namespace services
