// The attendance printouts, built from the visits: who is here (the list a fire drill
// needs), a child's month and one day's sign-in sheet of every child.
#pragma once

#include <string>
#include <vector>

#include "pages/page.h"
#include "records/attendance_record.h"
#include "records/small_records.h"

namespace pages {

// Every child signed in and not out, with the time in and who brought the child, and the
// count; `at` is when the list was taken. One page.
Pages WhoIsHere(const std::vector<records::Visit>& here, const records::ProviderRecord& provider,
                const records::Moment& at);

// The child's visits that began in the month, each with its times, who brought and who
// collected the child and its hours, and the month's total. One page, continued when long.
Pages MonthSheet(const std::vector<records::Visit>& visitsOfChild, const std::string& childName,
                 int month, int year, const records::ProviderRecord& provider);

// Every child's visits that began on the day, in the order they were opened.
Pages DaySheet(const std::vector<records::Visit>& visits, const platform::CalendarDate& day,
               const records::ProviderRecord& provider);

}  // namespace pages
