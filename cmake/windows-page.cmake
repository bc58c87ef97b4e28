# cmake -DPAGE=<name.1> -DPARTS=<name-windows.cmake> -DTO=<page> -P windows-page.cmake
# Writes the man page as the Windows text of it says it: the parts file
# names each passage of the page that shows Unix commands (tr, less, ln -s,
# od, a shell's scratch folder) and the passage that the Windows text holds
# in its place (cmd and its more, type and findstr), as calls of
# morv_windows_part(<passage> <Windows passage>), each a bracket argument
# that holds the page's own text, and morv_windows_stream for the passage
# that every page has on a stream. A passage that the page no longer holds
# word for word stops the build, so that a change to it is made to the
# Windows text too. The page itself, which Linux installs, is not changed.
file(READ ${PAGE} page)
function(morv_windows_part from to)
  string(FIND "${page}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} no longer holds this passage, which ${PARTS} "
                        "gives its Windows text:\n${from}")
  endif()
  string(REPLACE "${from}" "${to}" page "${page}")
  set(page "${page}" PARENT_SCOPE)
endfunction()
# The passage of each page on an input read as a stream: on Unix a pipe
# reached through a symbolic link to /dev/stdin, in cmd standard input with
# -f -. <input> is the input's name as the page writes it.
function(morv_windows_stream program input)
  set(from [=[such as a FIFO or a pipe reached through
a symbolic link (\fBln \-s /dev/stdin <input>\fP, then
\fBcat\fP \fIfile\fP \fB| <program>\fP), is read as a stream;]=])
  set(to [=[such as a pipe
(\fBtype\fP \fIfile\fP \fB| <program> \-f \-\fP), is read as a stream;]=])
  foreach(passage from to)
    string(REPLACE "<input>" "${input}" ${passage} "${${passage}}")
    string(REPLACE "<program>" "${program}" ${passage} "${${passage}}")
  endforeach()
  morv_windows_part("${from}" "${to}")
  set(page "${page}" PARENT_SCOPE)
endfunction()
include(${PARTS})
file(WRITE ${TO}.tmp "${page}")
file(RENAME ${TO}.tmp ${TO})
