/*
 * Holds the sentences a user reads when a store operation fails, each telling what became of the
 * data. ChangeFailure and ReadFailure choose one by the kind of connection failure; the remaining
 * messages are for callers that know the situation themselves, such as CommitTransaction.
 */
#include "store/store_messages.h"

namespace store {

std::string ChangedElsewhereMessage(Change change) {
  switch (change) {
    case Change::Invoice:
      return "This child was changed at another workstation since the invoice was opened, "
             "so the invoice was not recorded and nothing was printed. Open the invoice "
             "again: its past due has changed.";
    // An edit leaves the switch for the general wording below, which also serves a value that has
    // no case.
    case Change::Edit:
      break;
  }
  return "This child was changed at another workstation since it was opened, so your "
         "changes were not stored and nothing was overwritten. Open the child again.";
}

std::string RemovedElsewhereMessage() {
  return "This child was removed at another workstation since it was opened; nothing was "
         "stored.";
}

// Can say "not stored" because it is for a loss before COMMIT, when the server drops the open
// transaction.
std::string LostDuringChangeMessage() {
  return "The connection to the database was lost: the change was not stored. The next "
         "command connects again.";
}

// The server may have committed before its answer was lost, so this promises neither outcome;
// CommitTransaction also uses it when no answer came.
std::string LostDuringCommitMessage() {
  return "The connection to the database was lost as the change was being stored: it may or "
         "may not have been stored. Open it again to see before you do it again.";
}

std::string NoAnswerDuringChangeMessage() {
  return "The database server does not answer: the change was not stored. The next command "
         "connects again.";
}

std::string NoAnswerDuringReadMessage() {
  return "The database server does not answer: nothing was read. The next command connects "
         "again.";
}

// Every kind other than Lost and NoAnswer counts as a refusal, and only then is the server's own
// text added.
platform::Failure ChangeFailure(const PgFailure& failure) {
  if (failure.kind == PgFailure::Lost) return {LostDuringChangeMessage()};
  if (failure.kind == PgFailure::NoAnswer) return {NoAnswerDuringChangeMessage()};
  return {"the database refused the change, nothing was stored: " + failure.message};
}

// Also words a read's failed COMMIT, since a read has nothing whose storing could be in doubt.
platform::Failure ReadFailure(const PgFailure& failure) {
  if (failure.kind == PgFailure::Lost) return {LostDuringReadMessage()};
  if (failure.kind == PgFailure::NoAnswer) return {NoAnswerDuringReadMessage()};
  return {"the database could not be read: " + failure.message};
}

std::string LostDuringReadMessage() {
  return "The connection to the database was lost while reading. The next command connects "
         "again.";
}

}  // namespace store
