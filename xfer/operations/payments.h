// The payments of a child, as every command of xfer4 reads them: this is the one place
// that knows where payments are kept.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "records/child_record.h"
#include "records/payment_entry.h"
#include "xfer/access/data_folder.h"

namespace xfer {

using Payment = records::PaymentEntry;

inline constexpr std::array<std::string_view, records::kWeekdays> kWeekdayNames{
    "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

// Every payment of the child in the order entered: those of the payment history under the
// child's name, then the used slots of its record, from slot 1 up to the first free one.
std::vector<Payment> PaymentsOf(const DataSet& data, const records::ChildRecord& child);

// The used slots of the record, 1 to the returned count: up to the first free one.
int UsedSlots(const records::ChildRecord& child);

}  // namespace xfer
