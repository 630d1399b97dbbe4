/*
 * Reads a printer driver's two block code strings out of its stored bytes.
 */
#include "records/printer_driver.h"

namespace records {

std::string PrinterDriver::blockStartCodes() const {
  return ReadString(bytes, kBlockStart);
}
std::string PrinterDriver::blockEndCodes() const {
  return ReadString(bytes, kBlockEnd);
}

}  // namespace records
