/*
 * Paints the fixed parts of the invoice screen: the frame with its three boxes, and the provider's
 * data with the key hint. The frame comes first, because its fill blanks the area where the
 * provider's data stands.
 */
#include "billing/invoice.h"
#include "services/colours.h"

namespace billing {

namespace {

struct ProviderText {
  records::StringField field;
  int col, row;
};

// All positions lie inside the right-hand box, columns 45 to 76. City, state and zip share row 13:
// a city longer than 20 characters would run into the state at column 67.
constexpr ProviderText kProviderTexts[] = {
    {records::provider::dayCareName, 47, 10},     {records::provider::providerName, 47, 11},
    {records::provider::providerAddress, 47, 12}, {records::provider::providerCity, 47, 13},
    {records::provider::providerState, 67, 13},   {records::provider::providerZip, 70, 13},
    {records::provider::licenseNumber, 47, 14},   {records::provider::providerPhone, 47, 15},
    {records::provider::providerSsn, 47, 16},
};

}  // namespace

void DrawInvoiceFrame(kit::Ui& ui) {
  kit::Screen& screen = ui.screen();
  const std::uint8_t attr = services::Attr(ui, services::Role::InvoiceFrame);
  const kit::Rect frame{2, 2, 78, 24};
  screen.fill({frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, ' ', attr);
  screen.box(frame, 2, attr, " Invoice ", attr);
  screen.box({4, 9, 35, 17}, 1, attr);
  screen.box({45, 9, 76, 17}, 1, attr);
  screen.box({4, 18, 76, 23}, 1, attr);
}

void DrawProviderData(kit::Ui& ui, const records::ProviderRecord& provider) {
  const std::uint8_t attr = services::Attr(ui, services::Role::InvoiceText);
  for (const ProviderText& text : kProviderTexts)
    ui.screen().write(text.col, text.row, provider.get(text.field), attr);
  // Row 24 is the frame's bottom border, so the hint is written over it.
  ui.screen().write(16, 24, "Press ESC to Cancel - F10 To Save And Print",
                    services::Attr(ui, services::Role::KeyHint));
}

}  // namespace billing
