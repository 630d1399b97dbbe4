// The records the printer goldens are printed from: a day care, a child as the forms store
// one, and payments as the invoice writes them. Plain records, for every layer's tests.
#pragma once

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <utility>

#include "records/child_record.h"
#include "records/real48.h"
#include "records/small_records.h"

namespace testing_support {

// The day care's record as the form stores it: fields as typed (or in upper case, as a
// colour display's form stores them), the phone as its digits.
inline records::ProviderRecord SampleProvider(bool upperCase = false) {
  namespace p = records::provider;
  const std::pair<records::StringField, std::string> fields[] = {
      {p::dayCareName, "Sunny Days Daycare"},
      {p::providerName, "Ann Baker"},
      {p::providerAddress, "12 Elm Street"},
      {p::providerCity, "Springfield"},
      {p::providerState, "IL"},
      {p::providerZip, "62701"},
      {p::licenseNumber, "DC-4411"},
      {p::providerPhone, "12175550123"},
      {p::providerSsn, "123456789"},
  };
  records::ProviderRecord r;
  for (auto [field, text] : fields) {
    if (upperCase)
      std::ranges::transform(text, text.begin(),
                             [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    r.setCut(field, text);
  }
  return r;
}

// A child as the child and medical forms store one: names padded, digits of pictures
// followed by the spaces left from the blank state.
inline records::ChildRecord SampleChild(const std::string& name) {
  namespace f = records::child;
  records::ChildRecord c = records::ChildRecord::NewChild();
  c.setPadded(f::childName, name);
  c.setPadded(f::room, "Bluebirds");
  c.setCut(f::homePhone, "15551234567     ");
  c.setAge(5);
  c.setPadded(f::sex, "Girl");
  c.setCut(f::startDate, "09031995  ");
  c.setCut(f::birthDate, "05141990  ");
  c.setPadded(f::fatherName, "John Smith");
  c.setCut(f::fatherWorkPhone, "15552223333     ");
  c.setCut(f::fatherHomePhone, "15551234567     ");
  c.setPadded(f::motherName, "Mary Smith");
  c.setCut(f::motherWorkPhone, "15554445555     ");
  c.setCut(f::motherHomePhone, "15551234567     ");
  c.setPadded(f::address, "40 Oak Lane");
  c.setCut(f::state, "IL");
  c.setPadded(f::city, "Springfield");
  c.setCut(f::zip, "62704");
  c.setPadded(f::pickUp1Name, "Grace Smith");
  c.setPadded(f::pickUp1Relation, "Grandmother");
  c.setPadded(f::pickUp2Name, "Tom Jones");
  c.setPadded(f::pickUp2Relation, "Neighbour");
  c.setPadded(f::emergency1Name, "Grace Smith");
  c.setCut(f::emergency1Phone, "15556667777     ");
  c.setPadded(f::emergency2Name, "Dr. Lee's Office");
  c.setCut(f::emergency2Phone, "15558889999     ");
  c.setRateAmount(records::RoundToReal48(12.5L));
  c.setCut(f::ratePer, "HOURLY");
  c.setPadded(f::pediatrician, "Dr. Lee");
  c.setCut(f::pediatricianPhone, "15558889999     ");
  c.setCut(f::dtpDate(1), "07101990  ");
  c.setCut(f::dtpDate(2), "09121990  ");
  c.setCut(f::polioDate(1), "07101990  ");
  c.setCut(f::hibDate(1), "11151990  ");
  c.setCut(f::hepatitisDate(1), "05201990  ");
  c.setCut(f::mmrDate(1), "05201991  ");
  c.setCut(f::mmrDate(2), "05201995  ");
  return c;
}

// Payment slot k as the invoice writes it.
inline void SetPayment(records::ChildRecord& c, int k, const std::string& date, long double paid) {
  auto slot = c.slot(k);
  records::StoreCut(slot, records::payment::entryDate, date);
  records::StoreReal48(slot, records::payment::amountPaid, paid);
}

// Amy Smith with payments in the given slots and her two totals.
inline records::ChildRecord ChildWithPayments(std::initializer_list<int> slots) {
  records::ChildRecord c = SampleChild("Amy Smith");
  const char* dates[] = {"Jan 5, 1996", "Jan 12, 1996", "Jan 19, 1996", "Jan 26, 1996"};
  int n = 0;
  for (int k : slots) SetPayment(c, k, dates[n++ % 4], 40.0L + k);
  c.setPaidYearToDate(records::RoundToReal48(172.5L));
  c.setBalanceOwed(records::RoundToReal48(12.25L));
  return c;
}

}  // namespace testing_support
