# Runs the picture and sound generator once more into a scratch folder and checks that
# every file comes out byte for byte as the build made it.
#   cmake -DARTGEN=<artgen> -DREFERENCE=<build>/art -DCOMMON=<common> -DWORK=<scratch> -P this

file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${ARTGEN} --pictures ${WORK}/art --sounds ${WORK}/common
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "artgen failed: ${rc}")
endif()

function(compare_tree made reference pattern)
  file(GLOB_RECURSE made_files RELATIVE ${made} ${made}/${pattern})
  file(GLOB_RECURSE reference_files RELATIVE ${reference} ${reference}/${pattern})
  list(SORT made_files)
  list(SORT reference_files)
  if(NOT made_files STREQUAL reference_files)
    message(FATAL_ERROR "${reference}: the second run made a different set of files")
  endif()
  list(LENGTH made_files count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${reference}: no ${pattern} files")
  endif()
  foreach(f IN LISTS made_files)
    file(SHA256 ${made}/${f} a)
    file(SHA256 ${reference}/${f} b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "${f} differs between two runs")
    endif()
  endforeach()
  message(STATUS "${count} files of ${reference} reproduced")
endfunction()

compare_tree(${WORK}/art/res ${REFERENCE}/res "*.png")
compare_tree(${WORK}/common/music ${COMMON}/music "*.wav")
file(REMOVE_RECURSE ${WORK})
