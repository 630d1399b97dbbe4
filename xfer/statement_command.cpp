/*
 * Makes one year-end statement page for each chosen child with payments entered in the given year.
 * RunStatement reads the data set with the archive, picks the children, and defines a generator
 * that filters each child's payments and passes each page on as soon as it is built. The generator
 * returns the number of pages made, and goes to DeliverPages together with the message about a
 * year without payments. While it runs, it also warns when history entries may belong to several
 * children of one name.
 */
#include <map>
#include <string>
#include <vector>

#include "pages/format.h"
#include "records/child_names.h"
#include "records/picture.h"
#include "xfer/commands.h"
#include "xfer/data_folder.h"
#include "xfer/field_text.h"
#include "xfer/folder_records.h"
#include "xfer/payments.h"
#include "xfer/sheets.h"
#include "xfer/usage.h"

namespace xfer {

namespace {

namespace c = records::child;
namespace pv = records::provider;

// Shared by the heading, the payment rows and the total, so that the amounts end in the same
// column.
constexpr int kAmountWidth = 12;

// Values start after 17 columns; an empty label therefore sets a continuation line, such as the
// city, under the value above it.
std::string Label(std::string_view label, std::string_view value) {
  return pages::LeftJustify(label, 17, ' ') + std::string(value);
}

std::string Period(const Payment& p) {
  // Only a payment lacking both dates gets a blank period; with one date present, both halves and
  // the word between them are still printed.
  if (p.periodFrom.empty() && p.periodThrough.empty()) return {};
  return records::PictureMerge(p.periodFrom, records::kDatePicture) + " to " +
         records::PictureMerge(p.periodThrough, records::kDatePicture);
}

std::string Parents(const records::ChildRecord& child) {
  const std::string father = StoredText(child.bytes(), c::fatherName);
  const std::string mother = StoredText(child.bytes(), c::motherName);
  // With at most one name known, joining the two strings gives that name alone, or nothing,
  // without a stray "and".
  if (father.empty() || mother.empty()) return father + mother;
  return father + " and " + mother;
}

std::vector<std::string> ProviderLines(const records::ProviderRecord& provider) {
  const auto& b = provider.bytes();
  const std::string ssn = StoredText(b, pv::providerSsn);
  const std::string phone = StoredText(b, pv::providerPhone);
  return {
      Label("Day care:", StoredText(b, pv::dayCareName)),
      Label("Provider:", StoredText(b, pv::providerName)),
      Label("Address:", StoredText(b, pv::providerAddress)),
      Label("", StoredText(b, pv::providerCity) + ", " + StoredText(b, pv::providerState) + " " +
                    StoredText(b, pv::providerZip)),
      Label("Phone:", phone.empty() ? "" : records::PictureMerge(phone, records::kPhonePicture)),
      "Taxpayer identification number (provider's SSN): " +
          (ssn.empty() ? std::string() : records::PictureMerge(ssn, records::kSsnPicture)),
  };
}

Page StatementPage(const DataSet& data, const records::ChildRecord& child,
                   const std::vector<Payment>& payments, int year) {
  const std::string y = std::to_string(year);
  Page page;
  auto& l = page.lines;
  l.push_back("YEAR-END STATEMENT OF CHILD-CARE PAYMENTS FOR " + y);
  l.emplace_back();
  for (std::string& line : ProviderLines(data.provider)) l.push_back(std::move(line));
  l.emplace_back();
  l.push_back(Label("Child:", StoredText(child.bytes(), c::childName)));
  l.push_back(Label("Parents:", Parents(child)));
  l.emplace_back();
  const std::string head = pages::LeftJustify("Date paid", 16, ' ') +
                           pages::LeftJustify("Period covered", 26, ' ') +
                           pages::RightJustify("Amount paid", kAmountWidth, ' ');
  l.push_back(head);
  // The rule takes its length from the heading: 16 + 26 + 12 = 54 columns.
  l.push_back(std::string(head.size(), '-'));
  long double total = 0;
  for (const Payment& p : payments) {
    total += p.amountPaid;
    l.push_back(pages::LeftJustify(p.entryDate, 16, ' ') + pages::LeftJustify(Period(p), 26, ' ') +
                pages::RightJustify(MoneyText(p.amountPaid), kAmountWidth, ' '));
  }
  l.push_back(std::string(head.size(), '-'));
  // 42 is the width of the date and period columns together (16 + 26), which puts the total under
  // the amounts; change them together.
  l.push_back(pages::LeftJustify("Total paid in " + y, 42, ' ') +
              pages::RightJustify(MoneyText(total), kAmountWidth, ' '));
  l.emplace_back();
  l.push_back("This statement of the payments for the care of the child named above is for");
  l.push_back("the parents' claim for dependent-care expenses.");
  return page;
}

}  // namespace

int RunStatement(const Invocation& run) {
  const auto year = YearOperand(run.options);
  if (!year) {
    return UsageFailure(run, "statement needs the year, four digits (for example 1996)");
  }
  // The children who left during the year were paid for as well: the archive is always read.
  const DataSet data = ReadDataSet(ReadFolder(run.dataDir, run.console.folderSteps), true);
  const auto children = ChosenChildren(run, data);
  if (!children) return kExitFailure;
  std::map<std::string, int> holders;
  // Counts every child in the data set, not just the chosen ones, under the key that the warning
  // below looks up.
  for (const records::ChildRecord& child : data.children) ++holders[records::NameKey(child)];
  const auto statements = [&](const std::function<void(const Page&)>& take) {
    std::size_t made = 0;
    std::vector<Payment> ofYear;
    for (const records::ChildRecord* child : *children) {
      ofYear.clear();
      bool closed = false;
      for (Payment& p : PaymentsOf(data, *child)) {
        const auto date = EntryDate(p.entryDate);
        // The entry date decides the year, not the period covered: a payment entered in January
        // 1997 for December 1996 belongs to 1997. Payments whose entry date cannot be read are
        // left out.
        if (!date || date->year != *year) continue;
        // Slot 0 marks an entry that the warning below attributes to the payment history; one such
        // entry within the year is enough.
        closed = closed || p.slot == 0;
        ofYear.push_back(std::move(p));
      }
      // A child without payments in the year gets no page and does not add to the count.
      if (ofYear.empty()) continue;
      take(StatementPage(data, *child, ofYear, *year));
      ++made;
      // The reference lets the assignment below change the map itself. With two children of one
      // name, the first to reach this with a history entry reports 2 and sets the count to 1, so
      // the second stays silent.
      if (int& shared = holders[records::NameKey(*child)]; closed && shared > 1) {
        run.console.err << "xfer4: warning: " << shared << " children are named \""
                        << ShownName(*child)
                        << "\"; the payment history cannot tell them apart, so its entries "
                           "under that name are on the statement of each\n";
        shared = 1;  // said once
      }
    }
    return made;
  };
  return DeliverPages(run, statements,
                      "no payment was entered in " + std::to_string(*year) +
                          (run.options.childName ? " for that child" : "") +
                          "; there is no statement to make");
}

}  // namespace xfer
