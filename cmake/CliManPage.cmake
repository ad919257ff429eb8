# Writes the manual page of nodrava-cli from the program's own help, so the
# page lists every command the program has.
#   cmake -DCLI=path/to/nodrava-cli -DOUT=nodrava-cli.1 -DVERSION=1.0.0 -DGUIDE=/usr/share/doc/nodrava
#         -P CliManPage.cmake

function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  # A line that starts with a dot or an apostrophe would be read as a request.
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE overview RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${CLI} --help failed (${rc})")
endif()

# The command names: the first word of each line under "Commands:" indented by two spaces.
string(REGEX MATCH "Commands:\n(.*)\n\n" listing "${overview}")
string(REGEX MATCHALL "\n  [a-z][a-z-]*" names "\n${CMAKE_MATCH_1}")
set(commands "")
foreach(n IN LISTS names)
  string(STRIP "${n}" n)
  list(APPEND commands "${n}")
endforeach()
list(REMOVE_DUPLICATES commands)

roff_escape("${overview}" overview_roff)
set(page ".TH NODRAVA-CLI 1 \"\" \"Nodrava ${VERSION}\" \"User Commands\"
.SH NAME
nodrava-cli \\- traces, total slack, trace between, redundant links and settings of a Project XML schedule, without windows
.SH SYNOPSIS
.B nodrava-cli
.I COMMAND
.RI [ ARGS ...]
.SH DESCRIPTION
.B nodrava-cli
does the work of the Nodrava windows in a terminal or a script: it reads a
schedule saved as Project XML, traces, retrieves the major events, computes the
total slack against their target dates, marks the tasks between two tasks, reports
redundant links, and saves the result. The schedule is
never written over unless
.B --in-place
is given.
.PP
.nf
${overview_roff}
.fi
.SH COMMANDS
")
foreach(c IN LISTS commands)
  execute_process(COMMAND "${CLI}" ${c} --help OUTPUT_VARIABLE help ERROR_VARIABLE help_err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    set(help "${help}${help_err}")
  endif()
  roff_escape("${help}" help_roff)
  string(APPEND page ".SS ${c}\n.nf\n${help_roff}\n.fi\n")
endforeach()
string(APPEND page ".SH EXIT STATUS
.TP
.B 0
the command did its work
.TP
.B 1
the run failed; nothing was saved
.TP
.B 2
bad usage: a missing, unknown or conflicting option
.SH FILES
.TP
.I $XDG_CONFIG_HOME/trevask/registry.sqlite3
the settings profiles
.RI ( ~/.config/trevask/registry.sqlite3
when the variable is unset)
.SH SEE ALSO
.B nodrava
.RI [ FILE.xml ]
opens the schedule window; its Help menu shows the user guide, which is also in
.IR ${GUIDE}/index.html .
")
file(WRITE "${OUT}" "${page}")
