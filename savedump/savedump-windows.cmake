# The passages of savedump.1 that the Windows text of the page
# (savedump.txt in the .zip) says in cmd's words (cmake/windows-page.cmake).
morv_windows_stream(savedump [=[\%morvaine.sv]=])
morv_windows_document()
morv_windows_part([=[(such as a \fBhead \-3\fP that has left)]=]
                  [=[(such as a \fBmore\fP that was quit)]=])
morv_windows_part([=[$ \fBcd "$(mktemp \-d)" && cp /path/to/morvaine.sv .\fP
$ \fBsavedump > save.txt\fP]=] [=[C:\e> \fBmkdir C:\escratch && cd /d C:\escratch\fP
C:\escratch> \fBcopy C:\epath\eto\emorvaine.sv .\fP
        1 file(s) copied.
C:\escratch> \fBsavedump > save.txt\fP]=])
# findstr /n numbers the lines as "N:"; the second findstr keeps those
# that begin with the numbers asked for.
morv_windows_part([=[$ \fBtr \-d \(aq\er\(aq < save.txt | sed \-n 20p\fP
       4]=] [=[C:\escratch> \fBfindstr /n \(dq^\(dq save.txt | findstr /b 20:\fP
20:       4]=])
morv_windows_part([=[$ \fBtr \-d \(aq\er\(aq < save.txt | sed \-n \(aq84p;153p\(aq\fP
      27      36      45      54      63      72
          \-70000]=] [=[C:\escratch> \fBfindstr /n \(dq^\(dq save.txt | findstr /b \(dq84: 153:\(dq\fP
84:      27      36      45      54      63      72
153:          \-70000]=])
morv_windows_part([=[The listing holds no control bytes but the CR of each line end, so this
shows it plainly:
.PP
.RS
.nf
$ \fBtr \-d \(aq\er\(aq < save.txt | less\fP
.fi]=] [=[The listing holds no control bytes but its CR LF line ends, so any editor
shows it plainly, and so does this in the console:
.PP
.RS
.nf
C:\escratch> \fBmore save.txt\fP
.fi]=])
