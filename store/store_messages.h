// The words the stores give a user when a change is refused or cannot be stored.
#pragma once

#include <string>

#include "platform/outcome.h"
#include "store/data_store.h"
#include "store/pg_connection.h"

namespace store {

// A save refused because another workstation changed (or removed) the child meanwhile.
std::string ChangedElsewhereMessage(Change change);
std::string RemovedElsewhereMessage();
// The connection broke during a change: nothing of it is stored.
std::string LostDuringChangeMessage();
// The connection broke while the change was being committed: the server may have stored it
// or not, and only a fresh read tells (doing it again could pay twice).
std::string LostDuringCommitMessage();
// The connection broke during a read.
std::string LostDuringReadMessage();
// The server stopped answering and the wait was given up, before the change's commit (so
// nothing of it is stored), or during a read. At the commit, LostDuringCommitMessage.
std::string NoAnswerDuringChangeMessage();
std::string NoAnswerDuringReadMessage();

// A failed statement in words: a broken connection says that the change (or the read) was
// lost, anything else names what the server refused.
platform::Failure ChangeFailure(const PgFailure& failure);
platform::Failure ReadFailure(const PgFailure& failure);

}  // namespace store
