/*
 * Translates charge kinds to their words and back by scanning one small table, so both directions
 * agree; a kind outside the table gives an empty word and an unknown word gives nothing.
 */
#include "ledger/billing.h"

#include <array>
#include <utility>

namespace ledger {

namespace {
constexpr std::array<std::pair<ChargeKind, std::string_view>, 3> kChargeKindNames{{
    {ChargeKind::Tuition, "tuition"},
    {ChargeKind::Discount, "discount"},
    {ChargeKind::LateFee, "latefee"},
}};
}  // namespace

std::string_view ChargeKindName(ChargeKind kind) {
  for (const auto& [k, name] : kChargeKindNames)
    if (k == kind) return name;
  return "";
}

std::optional<ChargeKind> ChargeKindNamed(std::string_view name) {
  for (const auto& [k, n] : kChargeKindNames)
    if (n == name) return k;
  return std::nullopt;
}

}  // namespace ledger
