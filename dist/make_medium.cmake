# Lays out the installation medium: the files of the installer's copy list under their
# names, taken from the build and from the distribution folder. A file that is not there
# yet is left out, as on a medium that lacks it. Run with cmake -P.
#   MEDIUM     the medium folder
#   DIST       the distribution folder (names matched without regard to case)
#   PROGRAM    the brelo4 program
#   INSTALLER  the installation program
#   XFER       the xfer4 data program
file(MAKE_DIRECTORY "${MEDIUM}")

function(copy_as source name mode)
  if(EXISTS "${source}" AND NOT IS_DIRECTORY "${source}")
    file(COPY_FILE "${source}" "${MEDIUM}/${name}" ONLY_IF_DIFFERENT)
    file(CHMOD "${MEDIUM}/${name}" PERMISSIONS ${mode})
  else()
    message(STATUS "medium: ${name} is not available yet; left out")
  endif()
endfunction()

set(program_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

copy_as("${PROGRAM}" "Brelo4.Exe" "${program_mode}")
copy_as("${INSTALLER}" "INSTALL" "${program_mode}")
copy_as("${XFER}" "Xfer4.Exe" "${program_mode}")

file(GLOB dist_files RELATIVE "${DIST}" "${DIST}/*")
foreach(name BreloInf.400 BreloMnu.400 MyInfo.400 Brelo4.Doc BreloNot.400 NewPrnt.400
             CurrPrnt.400 PrintLst.400 File_Id.Diz)
  string(TOLOWER "${name}" wanted)
  set(found "")
  foreach(candidate ${dist_files})
    string(TOLOWER "${candidate}" lower)
    if(lower STREQUAL wanted)
      set(found "${DIST}/${candidate}")
    endif()
  endforeach()
  copy_as("${found}" "${name}" "${file_mode}")
endforeach()
