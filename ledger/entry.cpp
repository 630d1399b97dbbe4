/*
 * Converts entry kinds and payment methods to their words and back, and writes receipt numbers as
 * text. Each enum has one table, read in both directions by NameIn and ValueIn, so the word given
 * for a listed value reads back as that value. An unlisted value gives an empty text and an
 * unlisted word gives nothing.
 */
#include "ledger/entry.h"

#include <array>
#include <string>
#include <utility>

namespace ledger {

namespace {

constexpr std::array<std::pair<EntryKind, std::string_view>, 7> kKindNames{{
    {EntryKind::Opening, "opening"},
    {EntryKind::Charge, "charge"},
    {EntryKind::Payment, "payment"},
    {EntryKind::Reversal, "reversal"},
    {EntryKind::Deposit, "deposit"},
    {EntryKind::DepositApplied, "deposit-applied"},
    {EntryKind::DepositRefunded, "deposit-refunded"},
}};

constexpr std::array<std::pair<Method, std::string_view>, 5> kMethodNames{{
    {Method::None, ""},
    {Method::Cash, "cash"},
    {Method::Cheque, "cheque"},
    {Method::Card, "card"},
    {Method::Transfer, "transfer"},
}};

// The table's length is deduced, so tables of different sizes share the one loop.
template <typename Value, std::size_t N>
std::string_view NameIn(const std::array<std::pair<Value, std::string_view>, N>& table,
                        Value value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return "";
}

template <typename Value, std::size_t N>
std::optional<Value> ValueIn(const std::array<std::pair<Value, std::string_view>, N>& table,
                             std::string_view name) {
  for (const auto& [v, n] : table)
    if (n == name) return v;
  return std::nullopt;
}

}  // namespace

std::string_view KindName(EntryKind kind) {
  return NameIn(kKindNames, kind);
}
std::optional<EntryKind> KindNamed(std::string_view name) {
  // The word must match exactly, capitals included, unlike a method's word.
  return ValueIn(kKindNames, name);
}
std::string_view MethodName(Method method) {
  return NameIn(kMethodNames, method);
}
std::optional<Method> MethodNamed(std::string_view name) {
  // The table's words are in lower case, so a copy of the name is lowered first, ASCII letters
  // only: "Card" finds Method::Card.
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ValueIn(kMethodNames, lower);
}

std::string ReceiptText(std::uint32_t receipt) {
  return receipt == 0 ? std::string() : "R" + std::to_string(receipt);
}

}  // namespace ledger
