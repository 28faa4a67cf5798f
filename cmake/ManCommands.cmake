# Writes the help2man include file with one section per command of the
# ferry command, each made of that command's own --help. The commands are
# the ones 'ferry --help' lists, so a command added to the option table
# (app/cli/OptionTable.cpp) gets its section without a change here.
#   cmake -DFERRY=path/to/ferry -DOUT=file.h2m -P ManCommands.cmake

execute_process(COMMAND ${FERRY} --help OUTPUT_VARIABLE global RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ferry --help failed")
endif()
# The lines "  NAME   what it does" between "Commands:" and the blank line.
string(REGEX MATCH "\nCommands:\n([^\n]+\n)+" listing "${global}")
string(REGEX MATCHALL "\n  [a-z]+ " names "${listing}")
set(commands "")
foreach(name ${names})
  string(STRIP "${name}" name)
  list(APPEND commands ${name})
endforeach()
if(NOT commands)
  message(FATAL_ERROR "ferry --help lists no commands")
endif()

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
