; The same job as setup.exe /S done by an NSIS installer, built by the suite (bench/peer_figures.cpp):
; makensis -DHOW=stored|zlib|copy -DSRC=<the medium's styles, host path> -DOUT=<exe, host path>
;          -DDEST=<the host's styles folder> -DHOME=<the uninstaller's folder>
Target amd64-unicode
OutFile "${OUT}"
SilentInstall silent
!if ${HOW} == stored
  SetCompress off
!endif
; Every source file by name, for File and for the uninstaller's Delete.
!tempfile LIST
!system 'ls "${SRC}" | sed "s/[.]fvh//; s/^/!insertmacro Each /" >"${LIST}"'
Section
  SetOutPath "${DEST}"
!if ${HOW} == copy
  CopyFiles /SILENT "$EXEDIR\styles_studio\*.*" "${DEST}"
!else
  !macro Each NAME
    File "/oname=${NAME}.zts" "${SRC}/${NAME}.fvh"
  !macroend
  !include "${LIST}"
  !macroundef Each
!endif
  CreateDirectory "${HOME}"
  WriteUninstaller "${HOME}\uninstall.exe"
SectionEnd
; Run as uninstall.exe /S _?=<its folder>: in place, not from a copy in TEMP.
Section Uninstall
  !macro Each NAME
    Delete "${DEST}\${NAME}.zts"
  !macroend
  !include "${LIST}"
  Delete "$EXEDIR\uninstall.exe"
  RMDir "$EXEDIR"
SectionEnd
