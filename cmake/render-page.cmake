# cmake -DGROFF=<groff> -DPAGE=<name.1> -DTEXT=<name.txt> -P render-page.cmake
# Renders a man page as plain ASCII text: no bold or underline by overstrike
# and no escape sequences, so any text viewer shows it as it is.
execute_process(
  COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u ${PAGE}
  OUTPUT_FILE ${TEXT}.tmp
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${TEXT}.tmp)
  message(FATAL_ERROR "groff could not render ${PAGE}: ${status}")
endif()
file(RENAME ${TEXT}.tmp ${TEXT})
