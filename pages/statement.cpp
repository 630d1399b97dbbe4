/*
 * Builds the year-end statement of payments in two forms, one for a single child and one for a
 * family with a child column in its table. Both start from the same heading, add their label
 * lines, then print a row per payment while summing the total. The year goes into the wording
 * alone: payments are not filtered by it here, so the caller must pass just those that belong to
 * it.
 */
#include "pages/statement.h"

#include <string>
#include <vector>

#include "kit/amount_text.h"
#include "pages/format.h"
#include "records/picture.h"

namespace pages {

namespace {

namespace c = records::child;
namespace pv = records::provider;
using records::StoredText;

constexpr int kAmountWidth = 12;

// Values start in column 18 and are not cut. An empty label still takes its 17 columns, which sets
// the city line under the address.
std::string Label(std::string_view label, std::string_view value) {
  return LeftJustify(label, 17, ' ') + std::string(value);
}

std::string Period(const records::PaymentEntry& p) {
  // Both dates must be empty for the period to be left blank; with one of them present, both still
  // go through the picture.
  if (p.periodFrom.empty() && p.periodThrough.empty()) return {};
  return records::PictureMerge(p.periodFrom, records::kDatePicture) + " to " +
         records::PictureMerge(p.periodThrough, records::kDatePicture);
}

std::string Parents(const records::ChildRecord& child) {
  const std::string father = StoredText(child.bytes(), c::fatherName);
  const std::string mother = StoredText(child.bytes(), c::motherName);
  // With one name empty, joining the two gives the other alone, without a stray "and"; with both
  // empty the result is empty.
  if (father.empty() || mother.empty()) return father + mother;
  return father + " and " + mother;
}

std::vector<std::string> ProviderLines(const records::ProviderRecord& provider) {
  const auto& b = provider.bytes();
  // The SSN and the phone are read first so that an empty one leaves its place blank instead of
  // going through its picture.
  const std::string ssn = StoredText(b, pv::providerSsn);
  const std::string phone = StoredText(b, pv::providerPhone);
  return {
      Label("Day care:", StoredText(b, pv::dayCareName)),
      Label("Provider:", StoredText(b, pv::providerName)),
      Label("Address:", StoredText(b, pv::providerAddress)),
      Label("", CityStateZip(provider)),
      Label("Phone:", phone.empty() ? "" : records::PictureMerge(phone, records::kPhonePicture)),
      "Taxpayer identification number (provider's SSN): " +
          (ssn.empty() ? std::string() : records::PictureMerge(ssn, records::kSsnPicture)),
  };
}

// The title of a year-end statement and the provider's lines under it.
Page StatementHeading(const records::ProviderRecord& provider, const std::string& year) {
  Page page;
  auto& l = page.lines;
  l.push_back("YEAR-END STATEMENT OF CHILD-CARE PAYMENTS FOR " + year);
  l.emplace_back();
  for (std::string& line : ProviderLines(provider)) l.push_back(std::move(line));
  l.emplace_back();
  return page;
}

}  // namespace

Page Statement(const records::ProviderRecord& provider, const records::ChildRecord& child,
               std::span<const records::PaymentEntry> payments, int year) {
  const std::string y = std::to_string(year);
  Page page = StatementHeading(provider, y);
  auto& l = page.lines;
  l.push_back(Label("Child:", StoredText(child.bytes(), c::childName)));
  l.push_back(Label("Parents:", Parents(child)));
  l.emplace_back();
  const std::string head = LeftJustify("Date paid", 16, ' ') +
                           LeftJustify("Period covered", 26, ' ') +
                           RightJustify("Amount paid", kAmountWidth, ' ');
  l.push_back(head);
  // The rule takes its length from the heading, 16 + 26 + 12 = 54 columns, so it follows a change
  // of the column widths.
  l.push_back(std::string(head.size(), '-'));
  long double total = 0;
  for (const records::PaymentEntry& p : payments) {
    total += p.amountPaid;
    l.push_back(LeftJustify(p.entryDate, 16, ' ') + LeftJustify(Period(p), 26, ' ') +
                RightJustify(kit::AmountText(p.amountPaid, 2), kAmountWidth, ' '));
  }
  l.push_back(std::string(head.size(), '-'));
  // The label's 42 columns are the date's 16 and the period's 26 together, which puts the total
  // under the amounts. Change them together.
  l.push_back(LeftJustify("Total paid in " + y, 42, ' ') +
              RightJustify(kit::AmountText(total, 2), kAmountWidth, ' '));
  l.emplace_back();
  l.push_back("This statement of the payments for the care of the child named above is for");
  l.push_back("the parents' claim for dependent-care expenses.");
  return page;
}

Page FamilyStatement(const records::ProviderRecord& provider, std::string_view family,
                     std::span<const records::ChildRecord* const> children,
                     std::span<const FamilyPayment> payments, int year) {
  const std::string y = std::to_string(year);
  Page page = StatementHeading(provider, y);
  auto& l = page.lines;
  l.push_back(Label("Family:", family));
  std::string names;
  for (const records::ChildRecord* child : children)
    names += (names.empty() ? "" : ", ") + StoredText(child->bytes(), c::childName);
  l.push_back(Label("Children:", names));
  // The parents are taken from the first child given, so the order of the children matters; the
  // check keeps front() from being called on an empty span.
  l.push_back(Label("Parents:", children.empty() ? "" : Parents(*children.front())));
  l.emplace_back();
  const std::string head = LeftJustify("Date paid", 14, ' ') + LeftJustify("Child", 22, ' ') +
                           LeftJustify("Period or receipt", 26, ' ') +
                           RightJustify("Amount paid", kAmountWidth, ' ');
  l.push_back(head);
  l.push_back(std::string(head.size(), '-'));
  long double total = 0;
  for (const FamilyPayment& p : payments) {
    total += p.payment.amountPaid;
    // A payment with a receipt number shows that number in place of its period.
    const std::string what = p.receipt.empty() ? Period(p.payment) : "Receipt " + p.receipt;
    // The name is cut to 21 characters in a column of 22, so a space always parts it from the next
    // column.
    l.push_back(LeftJustify(p.payment.entryDate, 14, ' ') +
                LeftJustify(p.child.substr(0, 21), 22, ' ') + LeftJustify(what, 26, ' ') +
                RightJustify(kit::AmountText(p.payment.amountPaid, 2), kAmountWidth, ' '));
  }
  l.push_back(std::string(head.size(), '-'));
  // Here the label spans 14 + 22 + 26 = 62 columns, the three before the amount.
  l.push_back(LeftJustify("Total paid in " + y, 62, ' ') +
              RightJustify(kit::AmountText(total, 2), kAmountWidth, ' '));
  l.emplace_back();
  l.push_back("This statement of the payments for the care of the children named above is");
  l.push_back("for the parents' claim for dependent-care expenses.");
  return page;
}

}  // namespace pages
