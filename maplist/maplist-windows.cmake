# The passages of maplist.1 that the Windows text of the page
# (maplist.txt in the .zip) says in cmd's words (cmake/windows-page.cmake).
morv_windows_stream(maplist [=[\%morvdat.asc]=])
morv_windows_part([=[(such as a \fBhead \-3\fP that has left)]=]
                  [=[(such as a \fBmore\fP that was quit)]=])
morv_windows_part([=[in the current directory is listed as below, shown with its carriage returns
and trailing blanks taken off and its lines numbered: two empty lines, the
location header (padded with blanks to 78 columns), two exit lines (padded to
61), the stop line and one empty line.
.PP
.RS
.nf
$ \fBmaplist | tr \-d \(aq\er\(aq | sed \(aqs/ *$//\(aq | nl \-ba \-w2 \-s\(aq \(aq\fP
 1
 2
 3    7  Ledge over a river.
 4       8  UP    EAST
 5     125  WEST
 6 Stop \- Program terminated.
 7
.fi
.RE
.PP
To read a listing on a terminal without the carriage returns:
.PP
.RS
.nf
maplist | tr \-d \(aq\er\(aq | less
.fi
.RE
.PP
A script can test the exit status and keep the report:
.PP
.RS
.nf
maplist > map.txt 2> map.err || cat map.err
.fi
.RE]=] [=[in the current folder is listed as below in cmd, its lines numbered by
\fBfindstr /n\fP and shown with their trailing blanks taken off: two empty
lines, the location header (padded with blanks to 78 columns), two exit
lines (padded to 61), the stop line and one empty line.
.PP
.RS
.nf
C:\escratch> \fBmaplist | findstr /n \(dq^\(dq\fP
1:
2:
3:   7  Ledge over a river.
4:      8  UP    EAST
5:    125  WEST
6:Stop \- Program terminated.
7:
.fi
.RE
.PP
To page through a listing in the console (cmd or \%PowerShell):
.PP
.RS
.nf
maplist > map.txt
more map.txt
.fi
.RE
.PP
A batch file can test the exit status and keep the report:
.PP
.RS
.nf
maplist > map.txt 2> map.err || type map.err
.fi
.RE]=])
