; The same job as setup.exe /S done by an NSIS installer, built by bench/suite.cpp with HOW (s:
; stored, z: zlib, c: CopyFiles), SRC and OUT (host paths), DEST (styles folder), HOME (its own).
Target amd64-unicode
OutFile "${OUT}"
!if ${HOW} == s
  SetCompress off
!endif
; Every source file by name. File reads each from a folder of its own (a hard link): makensis
; lists a file's whole folder for each File (5,000 files in one took 90 s, against 0.6).
!tempfile LIST
!define STAGE "${OUT}.files"
!system `cd "${SRC}" && ls | sed "s/[.]fvh//; s/^/!insertmacro Each /" >"${LIST}" && perl -e \
  'mkdir "${STAGE}"; for (glob "*.fvh") { mkdir "${STAGE}/$_"; link $_, "${STAGE}/$_/$_" or die }'`
!macro Each NAME  ; File in the installer, Delete in the uninstaller
  !ifdef __UNINSTALL__
    Delete "${DEST}\${NAME}.zts"
  !else
    File "/oname=${NAME}.zts" "${STAGE}/${NAME}.fvh/${NAME}.fvh"
  !endif
!macroend
Section
  SetOutPath "${DEST}"
!if ${HOW} == c
  CopyFiles /SILENT "$EXEDIR\styles_studio\*.*" "${DEST}"
!else
  !include "${LIST}"
!endif
  CreateDirectory "${HOME}"
  WriteUninstaller "${HOME}\uninstall.exe"
SectionEnd
; Run as uninstall.exe /S _?=<its folder>: in place, not from a copy in TEMP.
Section Uninstall
  !include "${LIST}"
SectionEnd
