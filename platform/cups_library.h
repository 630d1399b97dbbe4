// The print server's client library, opened by name when a CUPS printer is first used, so
// that a start pays nothing for it and a machine without it still prints to a file or a
// device.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

#include "platform/outcome.h"

namespace platform {

// The functions of libcups the CUPS printer calls.
struct CupsLibrary {
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpClose) httpClose;
  decltype(&::httpFlushWrite) httpFlushWrite;
  decltype(&::cupsServer) cupsServer;
  decltype(&::ippPort) ippPort;
  decltype(&::cupsEncryption) cupsEncryption;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest;
  decltype(&::cupsFreeDests) cupsFreeDests;
  decltype(&::cupsGetOption) cupsGetOption;
  decltype(&::cupsCreateJob) cupsCreateJob;
  decltype(&::cupsStartDocument) cupsStartDocument;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData;
  decltype(&::cupsFinishDocument) cupsFinishDocument;
  decltype(&::cupsCancelJob2) cupsCancelJob2;
  decltype(&::cupsLastErrorString) cupsLastErrorString;
};

// Opens the library of that name (a versioned one, "libcups.so.2") and finds its
// functions. The library stays loaded for the rest of the run. A failure tells the user
// "The print server library is not installed: ...".
Outcome<CupsLibrary> LoadCupsLibrary(const std::string& name);

}  // namespace platform
