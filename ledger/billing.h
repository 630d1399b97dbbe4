// What a charge of a billing run bills, and the day care's billing setup: the fees it
// charges, the payers who pay a part of some children's tuition and those children's
// subsidies. Values only; the stores keep them, the run works them out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/money.h"
#include "platform/calendar_date.h"

namespace ledger {

using platform::CalendarDate;

enum class ChargeKind : std::uint8_t { Tuition = 1, Discount = 2, LateFee = 3 };

// "tuition", "discount", "latefee"; and back (nothing for another word).
std::string_view ChargeKindName(ChargeKind kind);
std::optional<ChargeKind> ChargeKindNamed(std::string_view name);

// What a billed charge bills, kept with its entry: the days of a child it covers, so that
// no day is billed twice and a run posted again finds what it posted.
struct Billed {
  ChargeKind kind = ChargeKind::Tuition;
  // The child billed. A payer's part names it here while its entry names the payer's
  // account and no child.
  std::string child;
  CalendarDate from;  // the first and the last day it bills
  CalendarDate through;
  Money workedOut;  // as the run worked it out; the entry's amount when not typed over
  bool typedOver = false;
  bool payerPart = false;  // a payer's part of a tuition charge
  bool operator==(const Billed&) const = default;
};

// The day care's rules for fees. A sign-out later than closing + grace costs blockFee for
// every started block of minutes after closing + grace; no fee while blockFee is 0.
struct BillingSettings {
  int closing = 18 * 60;  // minutes after midnight
  int grace = 0;          // minutes
  int block = 15;         // minutes, at least 1
  Money blockFee;
  // The discount on the tuition of each child of a family after the first, in hundredths
  // of a percent (1000 is 10 %).
  std::uint32_t siblingDiscount = 0;
  // Whether a weekly child is billed its rate for a week without any visit.
  bool weeklyWithoutVisits = true;
  bool operator==(const BillingSettings&) const = default;
};

// Someone other than the family who pays a part of some children's tuition (a county): an
// account of its own, under its name.
struct Payer {
  std::string name;
  bool operator==(const Payer&) const = default;
};

enum class SubsidyPer : std::uint8_t { Week = 1, Hour = 2, Percent = 3 };

// A payer's part of a child's tuition over a span of days: an amount a week or an hour (at
// most the charge), or a percent of each tuition charge.
struct Subsidy {
  std::string child;
  std::string payer;
  SubsidyPer per = SubsidyPer::Week;
  Money amount;               // a week's or an hour's part
  std::uint32_t percent = 0;  // the percent's part, in hundredths of a percent
  CalendarDate from;
  std::optional<CalendarDate> through;  // none: open-ended
  bool operator==(const Subsidy&) const = default;
};

struct BillingSetup {
  BillingSettings settings;
  std::vector<Payer> payers;       // in the order added
  std::vector<Subsidy> subsidies;  // in the order added
  bool operator==(const BillingSetup&) const = default;
};

}  // namespace ledger
