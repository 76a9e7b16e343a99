#!/bin/sh
# setup.exe imports exactly the system DLLs that Windows always takes from its own
# folder (a static build): a DLL beside setup.exe can never stand in for one of
# them. COMCTL32 comes through the manifest's side-by-side dependency.
exe="$1"
expected='ADVAPI32.dll COMCTL32.dll GDI32.dll KERNEL32.dll msvcrt.dll SHELL32.dll USER32.dll'
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || { echo "no imports read from $exe"; exit 1; }
got=$(printf '%s\n' $dlls | LC_ALL=C sort -f | tr '\n' ' ')
echo "imports: $got"
if [ "${got% }" != "$expected" ]; then
  echo "expected exactly: $expected"
  exit 1
fi
