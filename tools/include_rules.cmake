# Fails when a quoted include reaches a header by a path relative to the
# including file instead of "folder/file.h" from the root: "../x.h" climbs out
# of its folder, "windows/x.h" from contacts/ reaches a library of a higher tier.
# Either would get past the include folders each library is given, so the tiers
# would no longer be enforced. Run with -DROOT=<source folder>.
# Every top folder but the build folders and hidden ones, so a new subsystem is
# checked from its first file.
file(GLOB children LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
set(folders "")
foreach(child IN LISTS children)
  if(IS_DIRECTORY ${ROOT}/${child} AND NOT child MATCHES "^(build|\\.)")
    list(APPEND folders ${child})
  endif()
endforeach()
set(found "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(here ${source} DIRECTORY)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header MATCHES "(^|/)\\.\\.?/" OR (header MATCHES "/" AND EXISTS ${here}/${header}))
        file(RELATIVE_PATH name ${ROOT} ${source})
        string(APPEND found "  ${name}: #include \"${header}\"\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Includes relative to the including file (write \"folder/file.h\" from the root):\n${found}")
endif()
