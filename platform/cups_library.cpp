/*
 * Opens the print server's client library at run time and fills a table of pointers to its
 * functions. LoadCupsLibrary looks up each one through Find and returns the table only when none
 * is missing. A library that cannot be opened and one that lacks a function both end in the
 * message NotInstalled builds.
 */
#include "platform/cups_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

// dlerror may return null, and a null pointer must not be added to a string, hence the fallback
// text.
Failure NotInstalled(const std::string& name, const char* detail) {
  return {"The print server library is not installed: " + name + " could not be loaded (" +
          (detail ? detail : "no reason given") +
          "). Install it (Debian package libcups2), or name a device or file in Printer.400."};
}

// Finds one function; `missing` names the first one the library lacks.
template <typename Function>
void Find(void* library, const char* symbol, Function& function, std::string& missing) {
  // The cast takes its type from the field passed in, so the symbol name and the field of each
  // call must agree: the compiler cannot notice a mismatch.
  function = reinterpret_cast<Function>(::dlsym(library, symbol));
  if (!function && missing.empty()) missing = symbol;
}

}  // namespace

Outcome<CupsLibrary> LoadCupsLibrary(const std::string& name) {
  // Never unloaded: the library keeps state of its own (its default connection, its
  // settings) for as long as the program runs.
  void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!library) return NotInstalled(name, ::dlerror());

  CupsLibrary cups{};
  std::string missing;
  Find(library, "httpConnect2", cups.httpConnect2, missing);
  Find(library, "httpClose", cups.httpClose, missing);
  Find(library, "httpFlushWrite", cups.httpFlushWrite, missing);
  Find(library, "cupsServer", cups.cupsServer, missing);
  Find(library, "ippPort", cups.ippPort, missing);
  Find(library, "cupsEncryption", cups.cupsEncryption, missing);
  Find(library, "cupsGetNamedDest", cups.cupsGetNamedDest, missing);
  Find(library, "cupsFreeDests", cups.cupsFreeDests, missing);
  Find(library, "cupsGetOption", cups.cupsGetOption, missing);
  Find(library, "cupsCreateJob", cups.cupsCreateJob, missing);
  Find(library, "cupsStartDocument", cups.cupsStartDocument, missing);
  Find(library, "cupsWriteRequestData", cups.cupsWriteRequestData, missing);
  Find(library, "cupsFinishDocument", cups.cupsFinishDocument, missing);
  Find(library, "cupsCancelJob2", cups.cupsCancelJob2, missing);
  Find(library, "cupsLastErrorString", cups.cupsLastErrorString, missing);
  // Only the first gap is named, however many there are. The dlclose gives back the handle, but
  // RTLD_NODELETE keeps the library mapped.
  if (!missing.empty()) {
    const std::string detail = "it has no " + missing;
    ::dlclose(library);
    return NotInstalled(name, detail.c_str());
  }
  return cups;
}

}  // namespace platform
