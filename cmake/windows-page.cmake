# cmake -DPAGE=<name.1> -DPARTS=<name-windows.cmake> -DTO=<page> -P windows-page.cmake
# Writes the man page as the Windows text of it says it: the parts file
# names each passage of the page that shows Unix commands or their "$ "
# prompt (tr, less, ln -s, od, a shell's scratch folder) and the passage
# that the Windows text holds in its place (cmd's prompt and its copy, more,
# type, findstr and fc), as calls of
# morv_windows_part(<passage> <Windows passage>), each a bracket argument
# that holds the page's own text, and morv_windows_stream and
# morv_windows_document for the passages that every page has on a stream
# and on its JSON document. A passage that the page no longer holds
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
# The passages of each page on an input read as a stream: on Unix a pipe
# reached through a symbolic link to /dev/stdin, in cmd standard input with
# -f -; and a FIFO that no program writes to, which holds any reader, not
# only cat. <input> is the input's name as the page writes it.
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
  morv_windows_part([=[as it holds
\fBcat\fP.]=] [=[as it holds
any other program that reads it.]=])
  set(page "${page}" PARENT_SCOPE)
endfunction()
# The passage of each page on its JSON document: two documents are compared
# line by line with fc in cmd.
function(morv_windows_document)
  morv_windows_part([=[so that
.BR diff (1)
of two documents shows what changed record by record.]=] [=[so that
\fBfc\fP of two documents (cmd's comparison line by line) shows what
changed record by record.]=])
  set(page "${page}" PARENT_SCOPE)
endfunction()
include(${PARTS})
file(WRITE ${TO}.tmp "${page}")
file(RENAME ${TO}.tmp ${TO})
