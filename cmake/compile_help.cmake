# Compiles the help project into a .chm: chmcmd writes beside the project, so the sources are
# copied into a work folder first. chmcmd exits 0 even when it reports a broken link or a
# missing file, so its "Error:" lines fail the build here.
#   cmake -DSOURCE=dir -DWORK=dir -DPROJECT=name.hhp -DOUTPUT=file.chm -DCHMCMD=path -P compile_help.cmake
file(REMOVE_RECURSE "${WORK}")
file(COPY "${SOURCE}/" DESTINATION "${WORK}")
execute_process(COMMAND "${CHMCMD}" --html-scan --verbosity 1 "${PROJECT}"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "Error:[^\n]*" errors "${out}\n${err}")
if(NOT rc EQUAL 0 OR errors)
  message(FATAL_ERROR "chmcmd ${PROJECT}: rc ${rc}\n${errors}\n${err}")
endif()
get_filename_component(name "${PROJECT}" NAME_WE)
if(NOT EXISTS "${WORK}/${name}.chm")
  message(FATAL_ERROR "chmcmd wrote no ${name}.chm:\n${out}\n${err}")
endif()
get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
file(COPY_FILE "${WORK}/${name}.chm" "${OUTPUT}")
