# The passages of maplist.1 that the Windows text of the page
# (maplist.txt in the .zip) says in cmd's words (cmake/windows-page.cmake).
morv_windows_stream(maplist [=[\%morvdat.asc]=])
morv_windows_document()
morv_windows_part([=[(such as a \fBhead \-3\fP that has left)]=]
                  [=[(such as a \fBmore\fP that was quit)]=])
# The example file: written in an editor, since cmd has no here-document;
# the program reads its lines the same with CR LF ends or LF ends, and
# with or without a line end after the last.
morv_windows_part([=[In a scratch folder, the text database written here
.PP
.RS
.nf
$ \fBcd "$(mktemp \-d)"\fP
$ \fBcat > morvdat.asc <<\(aqEOF\(aq\fP
TEST MAP DATA]=] [=[In a scratch folder, the text database
.I morvdat.asc
written there with an editor (its lines may end in CR LF, as Notepad
writes them)
.PP
.RS
.nf
C:\e> \fBmkdir C:\escratch && cd /d C:\escratch\fP
C:\escratch> \fBnotepad morvdat.asc\fP
.fi
.RE
.PP
holding these lines
.PP
.RS
.nf
TEST MAP DATA]=])
morv_windows_part([=[1000LAMP
EOF
.fi]=] [=[1000LAMP
.fi]=])
morv_windows_part([=[is listed as below, shown with its carriage returns and trailing blanks
taken off and its lines numbered: two empty lines, the location header
(padded with blanks to 78 columns), three exit lines (padded to 61), the
stop line and one empty line.
.PP
.RS
.nf
$ \fBmaplist | tr \-d \(aq\er\(aq | nl \-ba \-w2 \-s\(aq \(aq | sed \(aqs/ *$//\(aq\fP
 1
 2
 3    7  Ledge over a river.
 4       8  UP    EAST
 5     125  WEST
 6    \-301  EAST
 7 Stop \- Program terminated.
 8
.fi]=] [=[is listed as below in cmd, its lines numbered by \fBfindstr /n\fP and
shown with their trailing blanks taken off: two empty lines, the location
header (padded with blanks to 78 columns), three exit lines (padded to 61),
the stop line and one empty line.
.PP
.RS
.nf
C:\escratch> \fBmaplist | findstr /n \(dq^\(dq\fP
1:
2:
3:   7  Ledge over a river.
4:      8  UP    EAST
5:    125  WEST
6:   \-301  EAST
7:Stop \- Program terminated.
8:
.fi]=])
morv_windows_part([=[$ \fBmaplist \-\-dot\fP]=] [=[C:\escratch> \fBmaplist \-\-dot\fP]=])
morv_windows_part([=[and the map as a picture:
.PP
.RS
.nf
$ \fBmaplist \-\-dot | dot \-Tsvg > map.svg\fP]=] [=[and the map as a picture, drawn by the Windows build of
.BR dot (1):
.PP
.RS
.nf
C:\escratch> \fBmaplist \-\-dot | dot \-Tsvg > map.svg\fP]=])
morv_windows_part([=[To read a listing on a terminal without the carriage returns:
.PP
.RS
.nf
$ \fBmaplist | tr \-d \(aq\er\(aq | less\fP
.fi]=] [=[To page through a listing in the console:
.PP
.RS
.nf
C:\escratch> \fBmaplist | more\fP
.fi]=])
morv_windows_part([=[A script can test the exit status and keep the report:
.PP
.RS
.nf
$ \fBmaplist > map.txt 2> map.err || cat map.err\fP
.fi]=] [=[cmd can test the exit status and keep the report:
.PP
.RS
.nf
C:\escratch> \fBmaplist > map.txt 2> map.err || type map.err\fP
.fi]=])
