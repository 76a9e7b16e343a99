#!/usr/bin/env bash
# tools/release, end to end:  check_release.sh BUILD_DIR
# In a checkout of the source as it stands and in its clone, deeper down: refusals,
# then signed releases, byte for byte the same; the version block; the wizard.
set -euo pipefail
. "$(dirname "$0")/../../tools/lib.sh"
BUILD=$(cd "$1" && pwd) V=2.3.4 failures=0
work="$BUILD/release-check"
a="$work/a" b="$work/deeper/folder/b" pki="$work/pki"
rm -rf "$work"
mkdir -p "$a" "$pki"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$ROOT" && git ls-files -z -co --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$a"
(cd "$a" && git init -q -b main && git add -A &&
  git -c user.name=check -c user.email=check@example.invalid commit -qm "as it stands")
git clone -q "$a" "$b"

# A throw-away CA, a code-signing certificate it issued, and a key of nobody's.
(cd "$pki" && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj /CN=CheckCA -addext keyUsage=critical,keyCertSign,cRLSign &&
  openssl req -x509 -newkey rsa:2048 -nodes -keyout sign.key -out sign.pem -days 2 \
    -subj /CN=Signer -CA ca.pem -CAkey ca.key -addext basicConstraints=CA:FALSE \
    -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning &&
  openssl genpkey -algorithm RSA -out other.key) >/dev/null 2>&1

refused() {  # TEXT ARGUMENTS...: exit code 2, a message naming TEXT, nothing written
  local text=$1 status=0 wrote
  shift
  (cd "$a" && ./tools/release "$@") >"$work/refused.log" 2>&1 || status=$?
  wrote=$(cd "$a" && ls -d dist build-release 2>/dev/null || :)
  [ "$status" = 2 ] && [ -z "$wrote" ] && grep -q "$text" "$work/refused.log" ||
    fail "release $*: exit code $status, wrote [$wrote], said: $(head -1 "$work/refused.log")"
  rm -rf "$a/dist" "$a/build-release"
}
for bad in 2.3 2.3.4.5 v2.3.4 2.3.x 2.3.65536 65536.0.0 02.3.4 ""; do refused VERSION "$bad"; done
write_sample_content "$work/content" && rm "$work/content/license.txt"
refused license.txt --content "$work/content" $V
refused "does not belong" --sign-key "$pki/other.key" --sign-cert "$pki/sign.pem" $V
refused "signing key" --sign-key "$pki/none.key" --sign-cert "$pki/sign.pem" $V
refused "a certificate" --sign-key "$pki/sign.key" --sign-cert "$pki/sign.key" $V

# b has an earlier release of this version: the new one replaces it whole.
mkdir -p "$b/dist/$V" && touch "$b/dist/$V/left-over"
for dir in "$a" "$b"; do
  (cd "$dir" && ./tools/release --sign-key "$pki/sign.key" --sign-cert "$pki/sign.pem" $V) \
    >"$work/release.log" 2>&1 || { cat "$work/release.log"; echo "FAIL: release in $dir"; exit 1; }
done
[ "$(ls -A "$a/dist")" = $V ] && diff -r "$a/dist" "$b/dist" ||
  fail "the releases in two folders differ, or the earlier one was not replaced whole"
(cd "$a/dist/$V" && sha256sum --quiet -c SHA256SUMS &&
  [ "$(wc -l <SHA256SUMS)" = $(($(find medium -type f | wc -l) + 1)) ]) ||
  fail "SHA256SUMS does not check every file of medium/ and the zip"

exe="$a/dist/$V/medium/setup.exe"
osslsigncode verify -CAfile "$pki/ca.pem" -in "$exe" >"$work/verify.log" 2>&1 ||
  { cat "$work/verify.log"; fail "the signed setup.exe does not verify"; }
cp "$exe" "$work/changed.exe"
python3 -c 'import sys; f = open(sys.argv[1], "r+b"); b = f.read()[8192]
f.seek(8192); f.write(bytes([b ^ 1]))' "$work/changed.exe"
! osslsigncode verify -CAfile "$pki/ca.pem" -in "$work/changed.exe" >/dev/null 2>&1 ||
  fail "a setup.exe with a changed byte still verifies"

# Under Wine from here on: the session of ./tools/test, or one of our own.
[ "${TOOLS_WINE_SESSION:-}" = "$BUILD" ] ||
  { lock_build; trap wine_session_end EXIT; wine_session_begin; }

# The version block as Windows reads it: the release's and a developer build's.
while read -r file expected; do
  got=$(wine "$BUILD/bin/version_info.exe" "$(winpath "$file")" 2>&1 </dev/null | tr -d '\r' || :)
  [ "$got" = "$expected" ] || fail "version block of $file: \"$got\", not \"$expected\""
done <<EOF
$exe $V.0 $V $V
$BUILD/bin/setup.exe 0.0.0.0 0.0.0-dev 0.0.0-dev
EOF

# The released setup.exe on its own medium: the welcome page, then Close.
(cd "$a/dist/$V/medium" && wine setup.exe >/dev/null 2>&1 </dev/null) &
wizard=$!
wine "$BUILD/bin/wizard_driver.exe" click step1WindowClass Close >/dev/null 2>&1 </dev/null || {
  fail "the released setup.exe shows no welcome page with Close"
  wine taskkill /f /im setup.exe >/dev/null 2>&1 </dev/null || true
}
wait "$wizard" || fail "the released setup.exe ended with $?"

[ "$failures" = 0 ] || exit 1
rm -rf "$work"
