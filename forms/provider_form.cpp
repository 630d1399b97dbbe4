/*
 * Describes the provider form and runs it in a box on the screen. Two helpers build the bound
 * rows, ProviderFormTable lists them from top to bottom with the save button last, and
 * RunProviderForm hands the table to RunRecordForm together with the bytes to edit and the
 * function that stores them.
 */
#include "forms/forms.h"
#include "forms/record_form.h"
#include "forms/tables.h"
#include "kit/keys.h"
#include "records/picture.h"
#include "records/small_records.h"

namespace forms {

namespace {

// Cut keeps a short text at its own length instead of filling the field with spaces.
FormRow Field(std::string label, int row, int width, records::StringField field) {
  return {kit::TextItem(std::move(label), 42, row, width), Binding{StoreRule::Cut, field}};
}

// Differs from Field in giving the item a picture in place of a width.
FormRow PictureField(std::string label, int row, std::string_view picture,
                     records::StringField field) {
  return {kit::PictureItem(std::move(label), 42, row, picture), Binding{StoreRule::Cut, field}};
}

}  // namespace

FormTable ProviderFormTable() {
  namespace p = records::provider;
  return {
      Field(" Name Of Day Care         : ", 7, 25, p::dayCareName),
      Field(" Providers Name           : ", 8, 25, p::providerName),
      Field(" Day Care Address         : ", 9, 25, p::providerAddress),
      Field(" City                     : ", 10, 20, p::providerCity),
      Field(" State                    : ", 11, 2, p::providerState),
      Field(" Zip                      : ", 12, 5, p::providerZip),
      Field(" State License Number     : ", 13, 20, p::licenseNumber),
      PictureField(" Day Care Phone Mumber    : ", 14, records::kPhonePicture, p::providerPhone),
      PictureField(" Day Care Provider SSN #  : ", 15, records::kSsnPicture, p::providerSsn),
      {kit::ButtonItem(" ~S~ave ", 62, 16, kSaveResult, kit::key::Alt('S'), 400), std::nullopt},
  };
}

void RunProviderForm(services::AppState& state) {
  using services::Role;
  const BoxSpec box{.frame = {10, 5, 70, 20},
                    .borderStyle = 3,
                    .border = Role::ProviderBorder,
                    .inside = Role::ProviderInside,
                    .title = Role::ProviderBorder,
                    .titleText = "Personal Data"};
  // The lambda receives an edited copy. If storing fails, state.provider keeps its old bytes and
  // the form runs again.
  RunRecordForm(state, box, ProviderFormTable(), state.provider.bytes(),
                [&state](std::span<const std::uint8_t> record) {
                  return state.keeper->storeProvider(state, record);
                });
}

}  // namespace forms
