; Kavolt Writer's setup program: a per-user install that needs no administrator rights.
; Built by make_setup.sh, which passes:
;   VERSION  the program's version (x.y.z)     ARCH     x64 or x86
;   FILES    the generated list of the files the program ships with
;   SETTINGS the default Settings.xml           ICON     the program's icon
;   OUTFILE  the setup program to write
; Silent mode: Setup.exe /S installs with every option as shown; Uninstall.exe /S keeps the
; user's settings and keymaps unless /REMOVEUSERDATA is given as well.

Unicode true
!if "${ARCH}" == "x64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include WinMessages.nsh
!include "${FILES}"

!define PRODUCT "Kavolt Writer"
!define PUBLISHER "The Kavolt Writer team"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KavoltWriter"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
RequestExecutionLevel user
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\KavoltWriter.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Asks the running program to end, as a sign-out would: closing its keyboard window ends it.
; Then waits, ten seconds at most, until it has let go of its hook library, so that the files can
; be replaced or removed.
!macro DefineStopRunningProgram un
Function ${un}StopRunningProgram
  StrCpy $1 0
  ${Do}
    FindWindow $0 "KavoltWriterKeyboard" ""
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
    Sleep 250
    IntOp $1 $1 + 1
  ${LoopUntil} $1 >= 40
  ${If} ${FileExists} "$INSTDIR\Bus.dll"
    StrCpy $1 0
    ${Do}
      ClearErrors
      FileOpen $0 "$INSTDIR\Bus.dll" a
      ${IfNot} ${Errors}
        FileClose $0
        ${Break}
      ${EndIf}
      Sleep 250
      IntOp $1 $1 + 1
    ${LoopUntil} $1 >= 40
  ${EndIf}
FunctionEnd
!macroend
!insertmacro DefineStopRunningProgram ""
!insertmacro DefineStopRunningProgram "un."

Section "-${PRODUCT}" SecProgram
  Call StopRunningProgram
  ; The program's own files and the shipped keymaps and pictures are replaced; the user's
  ; Settings.xml and the keymaps the user added stay as they are.
  !insertmacro InstallShippedFiles
  SetOutPath "$INSTDIR"
  SetOverwrite off
  File "/oname=Settings.xml" "${SETTINGS}"
  SetOverwrite on
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\KavoltWriter.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\KavoltWriter.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Start ${PRODUCT} when I sign in" SecStartAtSignIn
  WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\KavoltWriter.exe"'
SectionEnd

; An upgrade without the option takes back what an earlier install set.
Section "-Start at sign-in taken back"
  ${IfNot} ${SectionIsSelected} ${SecStartAtSignIn}
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  ${EndIf}
SectionEnd

Section "Uninstall"
  Call un.StopRunningProgram
  !insertmacro RemoveShippedFiles
  Delete "$INSTDIR\Uninstall.exe"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; What is left is the user's: Settings.xml and the keymaps and pictures they added, and the
  ; words the program learned, in their profile.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEUSERDATA" $1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION "Keep your settings, the keymaps you added and the words Kavolt Writer learned?$\r$\n$\r$\nYes keeps them for a later install; No removes them." /SD IDYES IDYES keep
  ${EndIf}
  Delete "$INSTDIR\Settings.xml"
  Delete "$INSTDIR\Data\*.*"
  Delete "$INSTDIR\Display\*.*"
  Delete "$APPDATA\Kavolt Writer\Learned words.txt"
  Delete "$APPDATA\Kavolt Writer\Learned words.txt.bad"
  Delete "$APPDATA\Kavolt Writer\Learned words.txt.new"
  RMDir "$APPDATA\Kavolt Writer"
  keep:
  RMDir "$INSTDIR\Data"
  RMDir "$INSTDIR\Display"
  RMDir "$INSTDIR\Licences"
  RMDir "$INSTDIR"
  ; The install made the user's programs folder where there was none; empty, it goes too.
  RMDir "$LOCALAPPDATA\Programs"
SectionEnd
