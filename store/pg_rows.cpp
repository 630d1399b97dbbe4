#include "store/pg_rows.h"

#include <string>

#include "store/store_messages.h"

namespace store {

const char* ShelfName(Shelf shelf) {
  return shelf == Shelf::Roster ? "roster" : "archive";
}

std::vector<PgValue> RowValues(std::vector<PgValue> fixed, const PgColumns& columns) {
  fixed.insert(fixed.end(), columns.values.begin(), columns.values.end());
  return fixed;
}

platform::Outcome<> WritePayments(PgConnection& connection, std::int64_t childId,
                                  const records::ChildRecord& child) {
  const PgValue id[] = {PgValue::Number(childId)};
  auto cleared = connection.run("DELETE FROM payment WHERE child_id = $1", id);
  if (!cleared.ok()) return ChangeFailure(cleared.failure);
  static const std::string fixed[] = {"child_id", "slot"};
  for (int k = 1; k <= static_cast<int>(records::kPaymentSlots) && !child.slotFree(k); ++k) {
    const PgColumns columns = PaymentColumns(child.slot(k));
    const auto values = RowValues({PgValue::Number(childId), PgValue::Number(k)}, columns);
    auto inserted = connection.run(InsertStatement("payment", fixed, columns), values);
    if (!inserted.ok()) return ChangeFailure(inserted.failure);
  }
  return {};
}

}  // namespace store
