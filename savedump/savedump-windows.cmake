# The passages of savedump.1 that the Windows text of the page
# (savedump.txt in the .zip) says in cmd's words (cmake/windows-page.cmake).
morv_windows_stream(savedump [=[\%morvaine.sv]=])
morv_windows_part([=[(such as a \fBhead \-3\fP that has left)]=]
                  [=[(such as a \fBmore\fP that was quit)]=])
morv_windows_part([=[.nf
cd "$(mktemp \-d)" && cp /path/to/morvaine.sv . &&
savedump > save.txt
.fi]=] [=[.nf
mkdir C:\escratch && cd /d C:\escratch &&
copy C:\epath\eto\emorvaine.sv . && savedump > save.txt
.fi]=])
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
tr \-d \(aq\er\(aq < save.txt | less
.fi]=] [=[The listing holds no control bytes but its CR LF line ends, so any editor
shows it plainly, and so does this in the console (cmd or \%PowerShell):
.PP
.RS
.nf
more save.txt
.fi]=])
