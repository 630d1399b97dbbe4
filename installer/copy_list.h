// The distribution files, copied in this order from the installation medium.
#pragma once

#include <array>
#include <string_view>

namespace installer {

struct CopyPair {
  std::string_view source;       // on the medium
  std::string_view destination;  // appended as it is to the destination path
};

inline constexpr std::array<CopyPair, 11> kCopyList{{
    {"A:\\Brelo4.Exe", "\\Brelo4.Exe"},
    {"A:\\BreloInf.400", "\\Breloinf.400"},
    {"A:\\BreloMnu.400", "\\BreloMnu.400"},
    {"A:\\MyInfo.400", "\\MyInfo.400"},
    {"A:\\Brelo4.Doc", "\\Brelo4.txt"},
    {"A:\\BreloNot.400", "\\BreloNot.400"},
    {"A:\\NewPrnt.400", "\\NewPrnt.400"},
    {"A:\\Xfer4.Exe", "\\Xfer4.Exe"},
    {"A:\\CurrPrnt.400", "\\CurrPrnt.400"},
    {"A:\\PrintLst.400", "\\PrintLst.400"},
    {"A:\\File_Id.Diz", "\\File_Id.Diz"},
}};

}  // namespace installer
