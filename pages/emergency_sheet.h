// The emergency and allergy sheets for field trips: a page per child, or one table of
// every child given, from the day care's record, the children's records and the date.
#pragma once

#include <cstddef>
#include <span>

#include "pages/page.h"
#include "pages/pdf.h"
#include "platform/calendar_date.h"
#include "records/child_record.h"
#include "records/small_records.h"

namespace pages {

// The table takes two lines a child under its heading, so that a printed page (and a PDF
// page) holds the children of a day care with their allergies and whom to call.
inline constexpr int kTableHeadingLines = 6;
inline constexpr int kTableLinesPerChild = 2;
inline constexpr std::size_t kChildrenPerTablePage =
    (kPdfLinesPerPage - kTableHeadingLines) / kTableLinesPerChild;

// The child's age, birth date, allergies, pediatrician, insurance, parents with their
// phones, emergency contacts, pick-ups and notes, printed on `today`.
Page EmergencySheet(const records::ProviderRecord& provider, const records::ChildRecord& child,
                    const platform::CalendarDate& today);

// Every child given with age, allergies and the emergency contact to call, in pages of
// kChildrenPerTablePage children, each page with the heading and, past one, its number.
Pages EmergencyTable(const records::ProviderRecord& provider,
                     std::span<const records::ChildRecord* const> children,
                     const platform::CalendarDate& today);

}  // namespace pages
