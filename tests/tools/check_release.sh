#!/usr/bin/env bash
# tools/release, end to end:  check_release.sh BUILD_DIR
# Two checkouts of the source as it stands (uncommitted changes included, each
# committed with HEAD's time) in folders of different depth make a signed
# release each: refusals write nothing, both releases are byte-identical, the
# signature verifies against a throw-away CA and fails on a changed byte, the
# version reads back from the version block, and the released setup.exe opens
# its wizard under Wine.
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/../../tools/lib.sh"
BUILD=$build
VERSION=2.3.4
work="$BUILD/release-check"
rm -rf "$work"
mkdir -p "$work"
a="$work/a"
b="$work/deeper/folder/b"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# A release whose arguments are refused: exit code 2, a message, and nothing
# written in the checkout (a fresh one: no dist/, no build-release/).
expect_refused() {  # what, arguments...
  local what=$1 status=0
  shift
  (cd "$a" && ./tools/release "$@") >"$work/refused.log" 2>&1 || status=$?
  [ "$status" = 2 ] || fail "$what: exit code $status, not 2"
  [ -s "$work/refused.log" ] || fail "$what: no message"
  [ ! -e "$a/dist" ] && [ ! -e "$a/build-release" ] || fail "$what: something was written"
  rm -rf "$a/dist" "$a/build-release"
  echo "refused ($what): $(head -1 "$work/refused.log")"
}

checkout() {  # folder
  local dest=$1 when
  when=$(git -C "$ROOT" log -1 --format=%ct)
  mkdir -p "$dest"
  (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    xargs -0 cp --parents -P -t "$dest")
  (cd "$dest" && git -c init.defaultBranch=main init -q && git add -A &&
    GIT_AUTHOR_NAME=check GIT_AUTHOR_EMAIL=check@example.invalid GIT_AUTHOR_DATE="@$when" \
    GIT_COMMITTER_NAME=check GIT_COMMITTER_EMAIL=check@example.invalid \
    GIT_COMMITTER_DATE="@$when" git commit -q -m "as it stands")
}
checkout "$a"
checkout "$b"

# A throw-away CA, a code-signing certificate it issued, and a key of nobody's.
pki="$work/pki"
mkdir -p "$pki"
(
  cd "$pki"
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
    -subj "/CN=Check CA" -addext basicConstraints=critical,CA:TRUE \
    -addext keyUsage=critical,keyCertSign,cRLSign
  openssl req -newkey rsa:2048 -nodes -keyout sign.key -out sign.csr -subj "/CN=Check Signer"
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >ext
  openssl x509 -req -in sign.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile ext -out sign.pem
  openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out other.key
) >/dev/null 2>&1
sign=(--sign-key "$pki/sign.key" --sign-cert "$pki/sign.pem")

for bad in 2.3 2.3.4.5 v2.3.4 2.3.x 2.3.65536 65536.0.0 02.3.4 ""; do
  expect_refused "version \"$bad\"" "$bad"
done
content="$work/content"
write_sample_content "$content"
rm "$content/license.txt"
expect_refused "content without license.txt" --content "$content" "$VERSION"
grep -q 'license.txt' "$work/refused.log" || fail "the missing license.txt is not named"
expect_refused "key of another certificate" --sign-key "$pki/other.key" --sign-cert "$pki/sign.pem" "$VERSION"
expect_refused "unreadable key" --sign-key "$pki/none.key" --sign-cert "$pki/sign.pem" "$VERSION"
expect_refused "certificate that is no certificate" --sign-key "$pki/sign.key" --sign-cert "$pki/sign.key" "$VERSION"

# b has an earlier release of this version: the new one replaces it whole.
mkdir -p "$b/dist/$VERSION"
touch "$b/dist/$VERSION/left-over"
for checkout in "$a" "$b"; do
  (cd "$checkout" && ./tools/release "${sign[@]}" "$VERSION") >"$work/release.log" 2>&1 ||
    { cat "$work/release.log"; echo "FAIL: the release in $checkout failed"; exit 1; }
done
cat "$work/release.log"
[ ! -e "$b/dist/$VERSION/left-over" ] || fail "the earlier release was not replaced"
ls -A "$b/dist" | grep -v "^$VERSION\$" && fail "something is left beside dist/$VERSION"

release="$a/dist/$VERSION"
exe="$release/medium/setup.exe"
for f in medium/setup.exe "VantrelInstaller-$VERSION.zip" SHA256SUMS; do
  cmp "$release/$f" "$b/dist/$VERSION/$f" || fail "$f differs between two folders"
done
(cd "$release" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check"
[ "$(wc -l <"$release/SHA256SUMS")" = "$(($(find "$release/medium" -type f | wc -l) + 1))" ] ||
  fail "SHA256SUMS does not cover every file of medium/ and the zip"

osslsigncode verify -CAfile "$pki/ca.pem" -in "$exe" >"$work/verify.log" 2>&1 ||
  { cat "$work/verify.log"; fail "the signed setup.exe does not verify"; }
cp "$exe" "$work/changed.exe"
python3 - "$work/changed.exe" <<'PY'
import sys
with open(sys.argv[1], "r+b") as f:
    f.seek(0x2000)
    byte = f.read(1)[0]
    f.seek(0x2000)
    f.write(bytes([byte ^ 0x01]))
PY
if osslsigncode verify -CAfile "$pki/ca.pem" -in "$work/changed.exe" >/dev/null 2>&1; then
  fail "a setup.exe with a changed byte still verifies"
fi

# Under Wine from here on: the session of ./tools/test, or one of our own.
if [ "${TOOLS_WINE_SESSION:-}" != "$BUILD" ]; then
  lock_build
  export WINEPREFIX="${WINEPREFIX:-$BUILD/wineprefix}" WINEARCH="${WINEARCH:-win64}"
  export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-$WINE_DLL_OVERRIDES}"
  export TMPDIR="${TMPDIR:-$BUILD/tmp}"
  trap wine_session_end EXIT
  wine_session_start
fi

# The version block as Windows reads it: the release's and a developer build's.
expect_version() {  # exe numbers text
  local got expected
  got=$(wine "$BUILD/bin/version_info.exe" "$(winpath "$1")" 2>&1 </dev/null | tr -d '\r') || true
  expected="FILEVERSION $2
PRODUCTVERSION $2
FileVersion $3
ProductVersion $3
ProductName Zentaro DuvuvUred
CompanyName Vantrel Contentries
FileDescription Vantrel Installer
OriginalFilename setup.exe"
  [ "$got" = "$expected" ] || fail "version block of $1:
$got
expected:
$expected"
}
expect_version "$exe" "$VERSION.0" "$VERSION"
expect_version "$BUILD/bin/setup.exe" 0.0.0.0 0.0.0-dev

# The released setup.exe on its own medium: the welcome page, then Close.
driver() { wine "$BUILD/bin/wizard_driver.exe" "$@" >/dev/null 2>&1 </dev/null; }
(cd "$release/medium" && wine setup.exe >/dev/null 2>&1 </dev/null) &
wizard=$!
if driver wait step1WindowClass; then
  driver click step1WindowClass Close || fail "no Close on the welcome page"
else
  fail "the released setup.exe shows no welcome page"
  wine taskkill /f /im setup.exe >/dev/null 2>&1 </dev/null || true
fi
status=0
wait "$wizard" || status=$?
[ "$status" = 0 ] || fail "the released setup.exe ended with $status"

[ "$failures" = 0 ] || exit 1
rm -rf "$work"
echo "release: all checks passed"
