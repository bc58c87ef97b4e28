# The passages of dbdump.1 that the Windows text of the page (dbdump.txt in
# the .zip) says in cmd's words (cmake/windows-page.cmake).
morv_windows_stream(dbdump [=[mv.dat]=])
morv_windows_part([=[(as in
\fBdbdump | head \-3\fP)]=] [=[(as in
\fBdbdump | more\fP, quit before the end)]=])
morv_windows_part([=[.nf
cd "$(mktemp \-d)" && cp /path/to/mv.dat . && dbdump > dbdump.out
.fi]=] [=[.nf
mkdir C:\escratch && cd /d C:\escratch &&
copy C:\epath\eto\emv.dat . && dbdump > dbdump.out
.fi]=])
morv_windows_part([=[Each page starts with the bytes CR LF FF BS, a blank and CR, which
.BR less (1)
shows as \(lq^L^H ^M\(rq before the page's heading.
With the CR, FF and BS taken out, the listing reads plainly, each heading
after one blank:
.PP
.RS
.nf
tr \-d \(aq\er\ef\eb\(aq < dbdump.out | less
.fi
.RE
.PP
The heading and the first four entries of the travel table of the sample
database:
.PP
.RS
.nf
$ \fBtr \-d \(aq\er\ef\eb\(aq < dbdump.out | sed \-n \(aq2p;5p\(aq | cut \-c1\-56\fP
 travel
         2001          3002          4003          5004
.fi
.RE
.PP
The scratch file after a chain that ended normally:
.PP
.RS
.nf
$ \fBod \-c temp\fP
0000000                   \-   1  \er  \en
0000010
.fi
.RE]=] [=[Each page starts with the bytes CR LF FF BS, a blank and CR, which an
editor or the console may show as odd characters before the page's
heading.
To page through the listing in the console (cmd or \%PowerShell):
.PP
.RS
.nf
more dbdump.out
.fi
.RE
.PP
The first entries of the travel table of the sample database, on the
fifth line of the listing:
.PP
.RS
.nf
C:\escratch> \fBfindstr /n \(dq^\(dq dbdump.out | findstr /b 5:\fP
5:         2001          3002          4003          5004    2147483647     5
.fi
.RE
.PP
The scratch file after a chain that ended normally holds one record, four
blanks and \-1, and its CR LF (eight bytes):
.PP
.RS
.nf
C:\escratch> \fBtype temp\fP
    \-1
.fi
.RE]=])
