/*
 * Checks the year given on the command line, then hands RunWritingCommand a function that builds
 * the plan. That function reads the folder's records, has CloseYear take the entries out of the
 * current and the archived children, appends them to the history, and returns a Plan with the
 * lines to show and the files to write. It stores nothing itself: what changes is whatever the
 * Plan lists.
 */
#include "platform/clock.h"
#include "xfer/close_year.h"
#include "xfer/commands.h"
#include "xfer/failure.h"
#include "xfer/folder_records.h"
#include "xfer/usage.h"
#include "xfer/write_session.h"

namespace xfer {

namespace {

void Describe(const YearClose& closed, std::string_view where, int year, Plan& plan) {
  for (const ClosedChild& c : closed.children) {
    plan.lines.push_back(std::string(where) + c.name + ": " + std::to_string(c.moved) +
                         " payment entries of " + std::to_string(year) +
                         " and before to the payment history, " + std::to_string(c.kept) + " stay");
  }
  for (const std::string& problem : closed.problems) plan.lines.push_back("not moved: " + problem);
}

}  // namespace

int RunCloseYear(const Invocation& run) {
  const auto year = YearOperand(run.options);
  if (!year) {
    throw UsageFailure(run, "close-year needs the year, four digits (for example 1996)");
  }
  // An open year still gets invoices: closed early, the invoices' year to date would no
  // longer count the payments of the year that the statement still lists.
  const platform::DateTime today = run.console.clock.now();
  // The running year counts as not ended: during 1996 both 1996 and 1997 need --force, while 1995
  // passes without a warning.
  if (*year >= today.year) {
    if (!run.options.force) {
      throw Failure::Told(std::to_string(*year) + " has not ended yet (today is " +
                          platform::DateText(today) +
                          "); close a year once it is over, or give --force to close it early");
    }
    run.console.err << "xfer4: warning: " << *year
                    << " has not ended yet; its payments leave the children's records, so "
                       "the invoices' year to date no longer counts them (the statement "
                       "still does)\n";
  }
  return RunWritingCommand(run, "close-year", [&] {
    // Read inside the function, so each call plans on freshly read records and not on ones an
    // earlier call has already emptied.
    FolderRecords folder = ReadFolderRecords(run);
    const YearClose current = CloseYear(folder.children, *year);
    const YearClose archived = CloseYear(folder.archived, *year);
    Plan plan;
    Describe(current, "", *year, plan);
    Describe(archived, "archived child ", *year, plan);
    const std::size_t moved = current.moved.size() + archived.moved.size();
    // Problem lines may be in the plan by now; without files they are shown and nothing is
    // written.
    if (moved == 0) {
      plan.lines.push_back("no payment entry is dated " + std::to_string(*year) + " or before");
      return plan;
    }
    auto& history = folder.history;
    // Added behind the existing entries, current children before archived ones, so older entries
    // keep their places.
    history.insert(history.end(), current.moved.begin(), current.moved.end());
    history.insert(history.end(), archived.moved.begin(), archived.moved.end());
    plan.lines.push_back(std::to_string(moved) + " payment entries in all to " +
                         records::kHistoryFileName);
    // A file whose records gave up nothing stays out of the plan; the history always goes in,
    // since something moved.
    if (!current.moved.empty()) plan.files.push_back(ChildFilePlan(folder.children));
    if (!archived.moved.empty()) plan.files.push_back(ArchivePlan(folder.archived));
    plan.files.push_back(HistoryPlan(history));
    return plan;
  });
}

}  // namespace xfer
