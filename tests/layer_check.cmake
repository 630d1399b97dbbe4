# Fails when a source includes a folder its layer may not see. Run as
#   cmake -DROOT=<source root> -P layer_check.cmake
# Each folder may include itself and the folders listed for it, lowest layer first:
#   kit, platform -> ledger -> records -> store -> services -> forms, printing -> billing, attendance -> shell
# pages stands on records and serves printing, billing and xfer; xfer stands beside shell on
# services, store, records, platform, pages and kit; the installer uses only kit and
# platform. xfer is in parts, each a folder of its own included as "xfer/PART/file.h":
#   xfer/base -> xfer/formats -> xfer/access -> xfer/operations -> xfer/cli
# and nothing sits in xfer/ itself.
cmake_minimum_required(VERSION 3.25)

set(below_kit "")
set(below_platform "")
set(below_ledger platform)
set(below_records kit platform ledger)
set(below_pages kit platform ledger records)
set(below_store platform ledger records)
set(below_services kit platform ledger records store)
set(below_forms kit platform ledger records store services)
set(below_printing kit platform ledger records pages store services)
set(below_billing kit platform ledger records pages store services forms printing)
set(below_attendance kit platform ledger records pages store services forms printing)
set(below_shell kit platform ledger records pages store services forms printing billing attendance)
set(below_xfer_all kit platform ledger records pages store services)
set(below_xfer "")
set(below_xfer/base ${below_xfer_all})
set(below_xfer/formats ${below_xfer_all} xfer/base)
set(below_xfer/access ${below_xfer_all} xfer/base xfer/formats)
set(below_xfer/operations ${below_xfer_all} xfer/base xfer/formats xfer/access)
set(below_xfer/cli ${below_xfer_all} xfer/base xfer/formats xfer/access xfer/operations)
set(below_installer kit platform)
set(below_dist "")
set(layers kit platform ledger records pages store services forms printing billing attendance shell
  xfer xfer/base xfer/formats xfer/access xfer/operations xfer/cli installer dist)

set(faults 0)
foreach(layer ${layers})
  file(GLOB sources ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.h)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"/]+)/.*$" "\\1" folder "${line}")
      # A part of xfer is named by its first two path parts.
      if(folder STREQUAL "xfer" AND line MATCHES "\"xfer/([^\"/]+)/")
        set(folder "xfer/${CMAKE_MATCH_1}")
      endif()
      if(NOT folder STREQUAL layer AND NOT folder IN_LIST below_${layer})
        file(RELATIVE_PATH name ${ROOT} ${source})
        string(REPLACE ";" ", " allowed "${layer};${below_${layer}}")
        message("${name}: ${line} reaches ${folder}/, but ${layer} may include only ${allowed}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layer order")
endif()
