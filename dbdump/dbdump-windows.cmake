# The passages of dbdump.1 that the Windows text of the page (dbdump.txt in
# the .zip) says in cmd's words (cmake/windows-page.cmake).
morv_windows_stream(dbdump [=[mv.dat]=])
morv_windows_document()
# Windows judges no file's owner: another user's temp is written as one's
# own (README.txt).
morv_windows_part([=[standard output or standard error under another name, that has a second
name (a hard link), or that, in a folder that users other than its owner
may write (every user, as
.IR /tmp ,
or its group, as a folder a project shares),
belongs to neither the user who runs
.B dbdump
nor the folder's owner, is refused when it is opened (see
.BR DIAGNOSTICS ),
and nothing is written to any file through it.]=] [=[standard output or standard error under another name, or that has a
second name (a hard link), is refused when it is opened (see
.BR DIAGNOSTICS ),
and nothing is written to any file through it.
Windows judges no file's owner: another user's
.I temp
in a folder that others may write is written as one's own.]=])
morv_windows_part([=[(the last one line on standard error; the one before it for
\fBdbdump \-f temp\fP).]=] [=[(the last one line on standard error, and given only on
Linux, since Windows judges no file's owner; the one before it for
\fBdbdump \-f temp\fP).]=])
morv_windows_part([=[(as in
\fBdbdump | head \-3\fP)]=] [=[(as in
\fBdbdump | more\fP, quit before the end)]=])
morv_windows_part([=[$ \fBcd "$(mktemp \-d)" && cp /path/to/mv.dat .\fP
$ \fBdbdump > dbdump.out\fP]=] [=[C:\e> \fBmkdir C:\escratch && cd /d C:\escratch\fP
C:\escratch> \fBcopy C:\epath\eto\emv.dat .\fP
        1 file(s) copied.
C:\escratch> \fBdbdump > dbdump.out\fP]=])
# cmd has no way to take the page starts' bytes out, nor to cut a line:
# the examples page through the listing as it is, and show the travel
# table's first line whole (findstr /n numbers the lines as "N:").
morv_windows_part([=[Each page starts with the bytes CR LF FF BS, a blank and CR, which
.BR less (1)
shows as \(lq^L^H ^M\(rq before the page's heading.
With the CR, FF and BS taken out, the listing reads plainly, each heading
after one blank:
.PP
.RS
.nf
$ \fBtr \-d \(aq\er\ef\eb\(aq < dbdump.out | less\fP
.fi
.RE
.PP
The heading and the first four entries of the travel table of the sample
database:
.PP
.RS
.nf
$ \fBtr \-d \(aq\er\ef\eb\(aq < dbdump.out | sed \-n \(aq2p;5p\(aq | cut \-c1\-55\fP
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
.fi]=] [=[Each page starts with the bytes CR LF FF BS, a blank and CR, which an
editor or the console may show as odd characters before the page's
heading.
To page through the listing in the console:
.PP
.RS
.nf
C:\escratch> \fBmore dbdump.out\fP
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
.fi]=])
