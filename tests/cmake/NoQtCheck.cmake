# Configures the miniature project once per way of leaking Qt into the core: the clean case
# must configure, every other must fail and name the chain that reaches Qt.
cmake_minimum_required(VERSION 3.25)
set(cases
  "clean|"
  "public|core_a -> Qt6::Core"
  "private|core_b -> Qt6::Core"
  "alias|core_d -> core::b -> Outside::Charts -> Qt6::Widgets"
  "file|core_b -> /usr/lib/x86_64-linux-gnu/libQt6Core.so.6"
  "flag|core_c -> -lQt6Gui"
  "genex|core_b -> Qt6::Core"
  "automoc|core_b (AUTOMOC)")
set(failed 0)
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 case)
  list(LENGTH row n)
  set(chain "")
  if(n GREATER 1)
    list(GET row 1 chain)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${PROJECT_DIR} -B ${WORK_DIR} -DMODULE_DIR=${MODULE_DIR}
            -DCASE=${case}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(chain STREQUAL "")
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "${case}: a core without Qt was refused:\n${err}")
      set(failed 1)
    endif()
  else()
    string(FIND "${err}" "  ${chain}\n" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message(SEND_ERROR "${case}: expected a failure naming '${chain}', got rc=${rc}:\n${err}")
      set(failed 1)
    endif()
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "the no-Qt check let Qt through or refused a clean core")
endif()
