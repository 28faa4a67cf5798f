# Writes the help2man include file with one section per command of the
# ferry command, each made of that command's own --help.
#   cmake -DFERRY=path/to/ferry -DOUT=file.h2m -P ManCommands.cmake

set(commands types import export list config)
set(text "[COMMANDS]\n")
foreach(command ${commands})
  execute_process(COMMAND ${FERRY} ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ferry ${command} --help failed")
  endif()
  # roff: a backslash is \e, and a line may not begin with a dot or a quote.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND text ".SS ${command}\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUT} "${text}")
