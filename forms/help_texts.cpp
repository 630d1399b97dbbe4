/*
 * Holds the F1 help texts and shows the one that belongs to a field. A form's item carries a help
 * id; the form hands it to ShowFieldHelp, which has HelpLines search the table and puts the lines
 * found into a message box. An id that is not in the table is no error and simply opens no box.
 * The ids are shared with the item lists of the forms, so a number changed here must be changed
 * there too.
 */
#include "forms/help_texts.h"

#include <map>

#include "forms/forms.h"
#include "kit/message_box.h"

namespace forms {

namespace {

// Closes the help of many fields, so a change of wording shows in all of their boxes. The leading
// space is part of the text, as in the lines around it.
constexpr const char* kNotNeeded = " THIS INFORMATION IS NOT NEEDED.  BUT MIGHT BE USED LATER";
// Shared by the shot dates and the two ends of the billing period. The birth date's help spells
// out the format in its own lines, so a change of format has to be made there as well.
constexpr const char* kDateFormat = " THE DATE FORMAT IS MM/DD/YYYY";

// One text may serve several ids: 17 and 19, the two pick-up names, share an entry, so their
// wording cannot drift apart.
struct HelpEntry {
  std::vector<int> ids;
  std::vector<std::string> lines;
};

// Lines are shown as they stand, leading and trailing spaces included.
const std::vector<HelpEntry>& HelpTable() {
  // Built on the first call and kept until the program ends, which lets HelpLines hand out
  // pointers into it. An id should stand in one entry only, because the search stops at the first
  // match. Gaps are allowed: 28 and 45 to 49 have no entry. Ids 50 to 55 are the ones
  // BillingSettingsItems gives its fields, from closing time to the weekly rate. The lines are not
  // wrapped or trimmed here, so each must be short enough for the box as written and carries its
  // own spaces for centring.
  static const std::vector<HelpEntry> table = {
      {{1}, {" ENTER THE CHILDS FIRST AND LAST NAME HERE."}},  // child's name
      {{2},
       {"    ENTER THE CHILDS BIRTHDATE HERE.  USING THE FORMAT OF",
        "                       MM/DD/YYYY",
        " THIS IS USED IN THE AUTOMATIC CALCULATION OF THE CHILDS AGE",
        "          EXAMPLE 05/14/1990----FOR MAY 14 1990",
        "YOU MUST ENTER INFORMATION IN THIS FIELD FOR PROPER OPERATION"}},  // birth date
      {{3},
       {" THE CHILDS AGE WILL BE AUTOMATICLY FIGURED BY THE COMPUTER.",
        " IF THIS IS WRONG CHECK TO ENSURE THAT YOU COMPUTERS DATE ",
        " IS CORRECTLY SET.  OR YOU CAN OVER-RIDE THE FIGURE YOURSELF"}},  // age
      {{4},
       {" ENTER BOY OR GIRL.  THIS INFORMATION OS FOR YOUR USE ONLY",
        " AND HAS NO BEARING ON THE PROPER OPERATION OF THE  PROGRAM"}},  // boy or girl
      {{5},
       {" ENTER THE DATE THAT THE CHILD FIRST STARTED IN YOU CARE ", kNotNeeded}},  // start date
      {{6}, {" ENTER THE CHILDS ADDRESS HERE.  NICE TO HAVE INFORMATION ", kNotNeeded}},  // address
      {{7},
       {" ENTER CHILD PHONE NUMBER HERE.  NICE TO HAVE INFORMATION ",
        kNotNeeded}},                                                         // child's phone
      {{8}, {"                     ENTER CITY HERE ", kNotNeeded}},           // city
      {{9}, {"                    ENTER STATE HERE. ", kNotNeeded}},          // state
      {{10}, {"                   ENTER ZIP CODE HERE ", kNotNeeded}},        // zip
      {{11}, {"          ENTER THE CHILDS FATHERS NAME HERE ", kNotNeeded}},  // father
      {{12},
       {"     ENTER THE CHILDS FATHERS WORK PHONE NUMBER HERE ",
        kNotNeeded}},  // father's work phone
      {{13},
       {"      ENTER CHILDS FATHERS HOME PHONE NUMBER HERE ", kNotNeeded}},   // father's home phone
      {{14}, {"          ENTER THE CHILDS MOTHERS NAME HERE ", kNotNeeded}},  // mother
      {{15},
       {"     ENTER THE CHILDS MOTHERS WORK PHONE NUMBER HERE ",
        kNotNeeded}},  // mother's work phone
      {{16},
       {"      ENTER CHILDS MOTHERS HOME PHONE NUMBER HERE ", kNotNeeded}},  // mother's home phone
      {{17, 19},
       {" ENTER THE NAME OF SOMEONE WHO IS AUTOHRIZED TO PICK UP ",
        " THE CHILD IF THE MOTHER OR FATHER ARE NOT AVAILABLE    ",
        kNotNeeded}},  // the two pick-up names
      {{18, 20},
       {"   ENTER THE RELATIONSHIP OF THIS PERSON TO THE CHILD ",
        kNotNeeded}},  // the two relations
      {{21, 23},
       {" ENTER THE NAME OF SOMEONE TO CONTACT IN CASE OF EMERGENCY "}},  // the two emergency names
      {{22, 24}, {" ENTER THE PHONE NUMBER OF THIS PERSON HERE "}},  // the two emergency phones
      {{25},
       {" ENTER THE AMOUNT PAID HERE.  IF CHARGING BY THE HOUR ENTER",
        " THE HOURLY RATE HERE.  AND ENTER HOURLY IN THE NEXT FIELD. ",
        " IF CHARGING BY THE WEEK ENTER THE WEEKLY RATE HERE.  AND ",
        " ENTER WEEKLY IN THE NEXT FIELD.",
        " THIS INFORMATION IS NEEDED FOR PROPER OPERATION OF THE PROGRAM"}},  // rate amount
      {{26},
       {"ENTER EITHER WEEKLY OR HOURLY IN THIS FIELD ",
        "WEEKLY--FOR A CHILD THAT IS CHARGED A WEEKLY RATE",
        "hOURLY--FOR A CHILD THAT IS CHARGED A HOURLY RATE",
        " THIS INFORMATION NEEDEDFOR PROPER OPERATION OF THE PROGRAM"}},            // rate unit
      {{27}, {" ENTER ANY MISC. NOTE ABOUT THE CHILD IN THIS FIELD", kNotNeeded}},  // note
      {{29}, {" ENTER THE CHILDS PEDIATRICIANS NAME HERE", kNotNeeded}},            // pediatrician
      {{30},
       {" ENTER THE CHILDS PEDIATRICIANS PHONE NUMBER HERE", kNotNeeded}},  // pediatrician's phone
      {{31},
       {" ENTER THE NAME OF THE HEALTH INSURANCE COMPANY HERE", kNotNeeded}},  // insurance carrier
      {{32}, {" ENTER THE HEALTH INSURANCE POLICY NUMBER HERE", kNotNeeded}},  // policy number
      {{33}, {" ENTER ANY ALLERGIES THAT THE CHILD MAY HAVE HERE", kNotNeeded}},  // allergies
      {{34},
       {" ENTER THE DATES OF ALL THE CHILDS DTP SHOTS HERE", kDateFormat,
        kNotNeeded}},  // DTP dates
      {{35},
       {" ENTER THE DATES OF ALL THE CHILDS POLIO SHOTS HERE", kDateFormat,
        kNotNeeded}},  // Polio dates
      {{36},
       {" ENTER THE DATES OF ALL THE CHILDS MMR SHOTS HERE", kDateFormat,
        kNotNeeded}},  // MMR dates
      {{37},
       {" ENTER THE DATES OF ALL THE CHILDS HIB SHOTS HERE", kDateFormat,
        kNotNeeded}},  // HIB dates
      {{38},
       {" ENTER THE DATES OF ALL THE CHILDS HEPPETITUS SHOTS HERE", kDateFormat,
        kNotNeeded}},  // hepatitis dates
      {{39},
       {" THIS INFORMATION IS AUTOMATICLY PROVIDED BY THE PROGRAM"}},  // values the invoice screen
                                                                       // fills in itself
      {{40},
       {" ENTER THE START DATE OF THE CURRENT BILLING PERIOD",
        kDateFormat}},  // billing period start
      {{41},
       {" ENTER THE ENDING DATE OF THE CURRENT BILLING PERIOD",
        kDateFormat}},  // billing period end
      {{42},
       {" ENTER THE TOTAL HOURS WATCHED DURRING THIS BILLING PERIOD",
        " THE PROGRAM WILL AUTOMATICLY CALCULATE THE TOTAL AMOUNT DUE",
        " ADDING IN ANY OUTSTANDING BALANCE FROM THE PREVIOUS PERIOD"}},  // hours watched
      {{43},
       {" ENTER THE AMOUT PAID TO YOU HERE. THE PROGRAM WILL AUTOMATICALY",
        " CALCULATE ANY OUTSTANDING BALANCE OWED AND SAVE THAT INFORMATION"}},  // amount paid
      {{44},
       {" YOU MAY EDIT AND/OR CHANGE ANY OF THE NOTE FIELDS FOR PRINTING",
        " THE CHANGES WILL TAKE EFFECT ONLY ON THE CURRENT INVOICE",
        " THESE CHANGES WILL NOT BE SAVED"}},  // invoice note lines
      {{50},
       {" THE TIME YOUR DAY CARE CLOSES, ON THE 24-HOUR CLOCK: 18:00",
        " A CHILD SIGNED OUT LATER MAY PAY A LATE PICK-UP FEE"}},  // closing time
      {{51},
       {" THE MINUTES AFTER CLOSING BEFORE A LATE PICK-UP FEE STARTS",
        " 0 CHARGES FROM THE CLOSING TIME ON"}},  // grace minutes
      {{52},
       {" THE FEE IS CHARGED FOR EVERY BLOCK OF THESE MINUTES THAT IS",
        " STARTED: WITH 15, OUT AT 18:15 IS ONE BLOCK, 18:16 TWO"}},  // block minutes
      {{53},
       {" THE LATE PICK-UP FEE OF ONE BLOCK OF MINUTES",
        " 0.00 CHARGES NO LATE PICK-UP FEE"}},  // fee per block
      {{54},
       {" THE PERCENT TAKEN OFF THE TUITION OF EACH CHILD OF A FAMILY",
        " AFTER THE FIRST.  0.00 GIVES NO SIBLING DISCOUNT"}},  // sibling discount
      {{55},
       {" Y: A WEEKLY CHILD IS BILLED ITS RATE FOR EVERY WEEK OF THE RUN",
        " N: ONLY FOR THE WEEKS IT CAME AT LEAST ONCE"}},  // weekly rate, week without visits

  };
  // Handed out by reference, so the texts are not copied on each F1.
  return table;
}

}  // namespace

// Gives a pointer into the table, or null when the id has no help. The caller does not own it and
// must not delete it; it stays valid because the table is never changed or freed while the program
// runs.
const std::vector<std::string>* HelpLines(int helpId) {
  // A plain search through the entries and their ids from the top. It runs once for a key press
  // over a few dozen entries, so the table needs no order and no index; a new entry can stand
  // anywhere.
  for (const HelpEntry& entry : HelpTable())
    for (int id : entry.ids)
      if (id == helpId) return &entry.lines;
  return nullptr;
}

// Called from the help hook of the forms, which pass the id of the field in question.
void ShowFieldHelp(kit::Ui& ui, int helpId) {
  const std::vector<std::string>* lines = HelpLines(helpId);
  // Nothing is drawn for an id without help, such as the 0 that the name field of a new family
  // carries, so F1 has no effect there.
  if (!lines) return;
  // The lines are copied into a vector of their own because the table is const and the box wants a
  // blank line above and below. Help id 50, with two lines of text, thus gives a box of four.
  std::vector<std::string> box{" "};
  box.insert(box.end(), lines->begin(), lines->end());
  // Matches the blank first line, so that the text stands in the middle of the box.
  box.push_back(" ");
  kit::ShowMessageBox(ui, " HELP ", box);
}

}  // namespace forms
