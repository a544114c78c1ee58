# Writes the man page of the game from its --help text (cmake -P with HELP, VERSION, OUT).
# Option lines of the help ("  --name ARG   what it does") become tagged paragraphs; their
# indented continuation lines join the paragraph.
file(READ "${HELP}" help)
string(REPLACE "\\" "\\\\" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
# Semicolons would split the list of lines: carried as a placeholder.
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(body "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Usage:")
    continue()
  elseif(line MATCHES "^  (\\\\-\\\\-[^ ]+( [A-Z][A-Za-z.|]*)?)  +(.*)$")
    string(APPEND body ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_3}\n")
  elseif(line MATCHES "^ +(.+)$")
    string(APPEND body "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(REPLACE "@SEMICOLON@" ";" body "${body}")
string(TIMESTAMP year "%Y")
file(WRITE "${OUT}" ".TH RAMPARTS 6 \"${year}\" \"Idle Ramparts ${VERSION}\" \"Games\"
.SH NAME
ramparts \\- Idle Ramparts, an idle merge\\-defense game
.SH SYNOPSIS
.B ramparts
[\\fIoptions\\fR]
.SH DESCRIPTION
Idle Ramparts is a portrait idle merge\\-defense game: buy defenders, merge two of the same
level into a stronger one, and hold the path against waves of enemies. Without options it
opens its window. The save lives in the data folder and can be exported to one text file
and imported on another machine.
.SH OPTIONS
${body}.SH FILES
.TP
.I ~/.local/share/idle\\-ramparts/prefs.sqlite
the save (under \\fB$XDG_DATA_HOME\\fR when it is set)
.TP
.I ~/.local/share/idle\\-ramparts/backups/
copies of the save taken before an import and before offline earnings are paid; the last
five are kept
.SH EXIT STATUS
0 on success, 1 when data, the data folder or a save file to import is refused, 2 for a bad
command line or script.
")
