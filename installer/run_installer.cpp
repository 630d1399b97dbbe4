/*
 * Drives one run from the first panel to the blank screen left at exit. The form yields a result
 * code and the typed destination; only the INSTALL result on an installation medium leads to
 * Install, whose report then supplies both the text box and the closing line. Every run that
 * returns passes through the closing line and the wait for Enter, and returns 0 however the
 * installation ended. Exceptions are left to the caller.
 */
#include "installer/run_installer.h"

#include <optional>
#include <system_error>
#include <vector>

#include "installer/closing_screen.h"
#include "installer/colours.h"
#include "installer/install.h"
#include "installer/medium_notice.h"
#include "installer/welcome_panel.h"
#include "kit/named_form.h"

namespace installer {
namespace {

constexpr std::uint8_t kFullBlock = 219;

enum class DestinationItem { Path, Install };

std::vector<kit::NamedItem<DestinationItem>> DestinationFormItems() {
  kit::ItemSpec path = kit::TextItem(" Enter The Destination Drive And Path : ", 45, 19, 20);
  path.upperCase = true;
  path.insertMode = true;
  return {{DestinationItem::Path, path},
          {DestinationItem::Install, kit::ButtonItem("INSTALL", 70, 20, kInstallResult)}};
}

// The field's text, without the blanks a field may leave behind it.
std::string Destination(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

int RunInstaller(kit::Ui& ui, const Drives& drives, const std::filesystem::path& medium) {
  kit::Screen& screen = ui.screen();
  std::error_code ec;
  // An empty notice doubles as the sign that there is something to install; the test before the
  // copy relies on it.
  const std::string notice =
      IsInstallationMedium(drives)
          ? std::string()
          : NotAMediumNotice(drives, medium, std::filesystem::current_path(ec));
  DrawWelcomePanel(ui, notice);

  int result = 0;
  std::string destination;
  {
    // The form lives only in this block, so its result and text are taken out before it is
    // destroyed.
    kit::NamedForm<DestinationItem> form(ui, DestinationFormItems());
    form.setValue(DestinationItem::Path, std::string(kDefaultDestination));
    result = form.run();
    destination = Destination(form.value(DestinationItem::Path));
  }

  // Stays empty unless Install ran, so the panel's own text remains in the text box when nothing
  // was tried.
  std::optional<InstallReport> report;
  InstallEnd end = InstallEnd::NothingInstalled;
  // Not a medium (the panel says why), Esc or F10: nothing is made or copied.
  if (result == kInstallResult && notice.empty()) {
    screen.fill(kFieldBox, kFullBlock, Attr(ui, Role::Box));
    screen.write(5, 19, "Please Wait....Copying Files To Hard Drive", Attr(ui, Role::PleaseWait));
    screen.setCursor(1, 1, kit::CursorShape::Hidden);
    // Install draws nothing and returns only when the copy is over, so the message has to be sent
    // out before the call.
    ui.refresh();
    report = Install(destination, drives);
    end = report->end();
  } else if (result == kit::Escaped) {
    DrawWelcomePanel(ui, notice);
  }

  if (report) ShowInstallReport(ui, *report);
  ShowClosingLine(ui, end);
  WaitForEnter(ui);

  screen.fill({1, 1, kit::kColumns, kit::kRows}, ' ', Attr(ui, Role::LeftAtExit));
  // The copy hid the cursor, so its shape is set again before the terminal is handed back.
  screen.setCursor(1, 1, kit::CursorShape::Underline);
  ui.refresh();
  return 0;
}

}  // namespace installer
