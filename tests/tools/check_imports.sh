#!/bin/sh
# setup.exe must import Windows system DLLs only (a static build).
exe="$1"
allowed='^(KERNEL32|USER32|GDI32|ADVAPI32|SHELL32|COMCTL32|msvcrt)\.dll$'
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || { echo "no imports read from $exe"; exit 1; }
bad=$(printf '%s\n' "$dlls" | grep -v -i -E "$allowed")
echo "imports: $(printf '%s ' $dlls)"
if [ -n "$bad" ]; then
  echo "not a system DLL: $bad"
  exit 1
fi
