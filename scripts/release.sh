#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every artefact of a release into dist/ from the commit checked out,
# checks each as a user meets it, and writes SHA256SUMS over them:
#   brix-VERSION-src.tar.gz          the commit's complete source (git archive)
#   brix-VERSION-linux-x86-64.tar.gz the fully static engine (linux-static),
#   brix-VERSION-linux-arm64.tar.gz  and for 64-bit ARM (linux-arm64): one
#                                    folder with brix, README.md, COPYING, brix.6
#   brix_VERSION_amd64.deb           Debian packages of those two engines
#   brix_VERSION_arm64.deb
#   brix-VERSION-win64.zip           brix.exe (windows)
#   brix-VERSION.tgz                 the npm package (wasm)
#   brix-VERSION-web.zip             the page's static site (wasm)
# The engines are checked natively (x86-64, also in an empty chroot: no C
# library at all), under qemu-aarch64 (ARM64) and under Wine (Windows); the
# npm package is installed into an empty folder and run under Node, and built
# into apps by three bundlers (scripts/npm-check.sh); the site is served and
# played in headless Chromium; the amd64 package is installed with apt-get
# (scripts/package-check.sh). Needs root (chroot, apt-get).
#
# Every archive is byte-reproducible: timestamps are the commit's
# (SOURCE_DATE_EPOCH), entries sorted, owners and build paths left out.
# Without options the build folders are the presets' own in this checkout
# (build-static, build-arm64, build-windows, build-wasm), reused when built.
# With --from-source DIR, the source tarball just made is unpacked into DIR
# and everything is built afresh there instead: a rebuild in another place,
# whose SHA256SUMS must equal the first run's (scripts/ci.sh compares them).
#   scripts/release.sh [--from-source DIR] [--dist DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
dist=$repo/dist
from_source=""
while (($#)); do
  case $1 in
    --from-source) from_source=$(realpath -m "$2"); shift 2 ;;
    --dist) dist=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: $0 [--from-source DIR] [--dist DIR]" >&2; exit 2 ;;
  esac
done
fail() { echo "release: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root (the chroot check, apt-get)"
scripts/install-deps.sh --full

# Exactly a commit: what is built is what the source tarball holds.
[ -z "$(git status --porcelain)" ] || fail "the checkout has changes; commit them first:"$'\n'"$(git status --short)"
commit=$(git rev-parse HEAD)
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
version=$(sed -nE 's/^project\(brix VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)
revision=$(sed -nE 's/^set\(BRIX_REVISION (r[0-9]+)\)/\1/p' CMakeLists.txt)
[[ -n $version && -n $revision ]] || fail "no version in CMakeLists.txt"
id_name="id name Brix $version ($revision)"
echo "-- Brix $version ($revision), commit $commit, SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rm -rf "$dist"
mkdir -p "$dist"
started=$SECONDS
made() { echo "-- $(basename "$1"): $(stat -c %s "$1") bytes ($((SECONDS - started)) s)"; }

# Archives that do not depend on when or where they are made: the folder's
# modes normalised, every entry with the commit's time, sorted, no owners.
tar_gz() { # OUT DIR FOLDER
  chmod -R u=rwX,go=rX "$2/$3"
  tar -C "$2" --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    -cf - "$3" | gzip -9n >"$1"
}
zip_dir() { # OUT DIR FOLDER (a site: no file in it is a program)
  find "$2/$3" -type d -exec chmod 755 {} +
  find "$2/$3" -type f -exec chmod 644 {} +
  find "$2/$3" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  (cd "$2" && find "$3" | LC_ALL=C sort | TZ=UTC zip -X -q -9 "$1" -@)
}

# A UCI session as a GUI starts one: the id name must be this release's, and
# a search must end in a move. COMMAND... starts the engine.
# shellcheck source=scripts/uci-session.sh
source scripts/uci-session.sh
uci_wait=60
session() {
  local out=$tmp/session.txt
  uci_start "$@"
  {
    uci_ask uci uciok
    uci_ask isready readyok
    uci_ask "position startpos moves e2e4"
    uci_ask "go depth 3" "bestmove "
    uci_ask quit
  } >"$out"
  uci_end || fail "the engine ($*) exited with a failure"
  tr -d '\r' <"$out" >"$out.lf"
  grep -qxF "$id_name" "$out.lf" || fail "$* does not answer '$id_name':"$'\n'"$(cat "$out.lf")"
  grep -qE '^bestmove [a-h][1-8][a-h][1-8][nbrq]?$' "$out.lf" || fail "$* gave no move:"$'\n'"$(cat "$out.lf")"
  echo "   $*: $(grep -E '^bestmove' "$out.lf")"
}

echo "== the source: git archive of $commit"
src_tgz=$dist/brix-$version-src.tar.gz
git -c tar.umask=0022 archive --format=tar --prefix="brix-$version/" "$commit" | gzip -9n >"$src_tgz"
made "$src_tgz"
if [[ -n $from_source ]]; then
  src=$from_source/brix-$version
  rm -rf "$src"
  mkdir -p "$from_source"
  tar -xzf "$src_tgz" -C "$from_source"
  # Fresh folders need only what ships: no tests.
  configure_extra=(-DBRIX_TESTS=OFF)
else
  src=$repo
  configure_extra=()
fi
build() { # PRESET TARGET...
  local preset=$1
  shift
  (cd "$src" && cmake --preset "$preset" "${configure_extra[@]}" >/dev/null &&
    for target in "$@"; do cmake --build --preset "$preset" --target "$target"; done) >"$tmp/build-$preset.log" 2>&1 ||
    { tail -n 40 "$tmp/build-$preset.log"; fail "the $preset build failed"; }
}

echo "== Linux: the static engines and their tarballs"
build linux-static brix
build linux-arm64 brix
for arch in x86-64 arm64; do
  case $arch in
    x86-64) dir=$src/build-static run=() machine=x86-64 ;;
    arm64) dir=$src/build-arm64 run=(qemu-aarch64) machine="ARM aarch64" ;;
  esac
  folder=brix-$version-linux-$arch
  stage=$tmp/stage-$arch
  cmake --install "$dir" --prefix "$stage" --strip >/dev/null
  mkdir -p "$tmp/$arch/$folder"
  cp "$stage/bin/brix" "$stage/share/man/man6/brix.6" "$src/README.md" "$src/COPYING" "$tmp/$arch/$folder/"
  tarball=$dist/$folder.tar.gz
  tar_gz "$tarball" "$tmp/$arch" "$folder"
  made "$tarball"
  # As a user meets it: unpacked, the engine static, a session with it.
  mkdir "$tmp/unpacked-$arch"
  tar -xzf "$tarball" -C "$tmp/unpacked-$arch"
  listing=$(cd "$tmp/unpacked-$arch" && find . -type f | sort | tr '\n' ' ')
  [ "$listing" = "./$folder/COPYING ./$folder/README.md ./$folder/brix ./$folder/brix.6 " ] ||
    fail "$folder.tar.gz holds $listing"
  engine=$tmp/unpacked-$arch/$folder/brix
  description=$(file -b "$engine")
  [[ $description == *"$machine"* && $description == *"statically linked"* ]] ||
    fail "$folder/brix is not a static $machine program: $description"
  grep -qF "\"Brix $version\"" "$tmp/unpacked-$arch/$folder/brix.6" ||
    fail "$folder/brix.6 does not give the version $version"
  session "${run[@]}" "$engine"
done
# No C library, no loader, nothing but the engine: an empty root.
jail=$tmp/jail
mkdir "$jail"
cp "$tmp/unpacked-x86-64/brix-$version-linux-x86-64/brix" "$jail/"
session chroot "$jail" /brix

echo "== Debian packages"
# amd64: built, installed with apt-get, a session as installed, removed.
scripts/package-check.sh "$src/build-static" | sed 's/^/   /'
scripts/package.sh "$src/build-arm64" >/dev/null
for arch in amd64 arm64; do
  case $arch in amd64) dir=$src/build-static ;; arm64) dir=$src/build-arm64 ;; esac
  deb=$dist/brix_${version}_$arch.deb
  cp "$dir/brix_${version}_$arch.deb" "$deb"
  [ "$(dpkg-deb -f "$deb" Package Version Architecture)" = $'Package: brix\nVersion: '"$version"$'\nArchitecture: '"$arch" ] ||
    fail "$deb: $(dpkg-deb -f "$deb" Package Version Architecture)"
  made "$deb"
done
# The same dependencies for both (none: the engines are static), the same
# files, and the arm64 one's engine answers under qemu.
amd64=$dist/brix_${version}_amd64.deb arm64=$dist/brix_${version}_arm64.deb
[ "$(dpkg-deb -f "$amd64" Depends)" = "$(dpkg-deb -f "$arm64" Depends)" ] ||
  fail "the packages depend on '$(dpkg-deb -f "$amd64" Depends)' and '$(dpkg-deb -f "$arm64" Depends)'"
echo "   Depends of both: '$(dpkg-deb -f "$arm64" Depends)'"
files() { dpkg-deb -c "$1" | awk '{ print $1, $6 }'; }
diff <(files "$amd64") <(files "$arm64") || fail "the two packages hold different files"
dpkg-deb -x "$arm64" "$tmp/deb-arm64"
session qemu-aarch64 "$tmp/deb-arm64/usr/bin/brix"

echo "== Windows: the ZIP"
build windows brix
(cd "$src/build-windows" && rm -f brix-*-win64.zip && cpack -G ZIP >/dev/null)
zip=$dist/brix-$version-win64.zip
cp "$src/build-windows/brix-$version-win64.zip" "$zip"
made "$zip"
unzip -q "$zip" -d "$tmp/win64"
listing=$(cd "$tmp/win64" && find . -type f | sort | tr '\n' ' ')
folder=brix-$version-win64
[ "$listing" = "./$folder/COPYING ./$folder/README.md ./$folder/brix.exe " ] || fail "the ZIP holds $listing"
session scripts/wine-run.sh "$tmp/win64/$folder/brix.exe"

echo "== WebAssembly: the npm package and the page's site"
build wasm brix brix_web
npm pack --silent --pack-destination "$dist" "$src/build-wasm/npm" >/dev/null
npm_tgz=$dist/brix-$version.tgz
[ -f "$npm_tgz" ] || fail "npm pack did not make $npm_tgz"
tar -xzOf "$npm_tgz" package/package.json | grep -qF "\"version\": \"$version\"" ||
  fail "the npm package's package.json does not give the version $version"
made "$npm_tgz"
mkdir "$tmp/npm"
(cd "$tmp/npm" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund "$npm_tgz")
session node "$tmp/npm/node_modules/brix/bin/brix.js"
# Its entry for pages, in apps that Vite, webpack and esbuild build, played in
# Chromium; and from Node's ES modules, CommonJS and TypeScript.
scripts/npm-check.sh "$npm_tgz" >"$tmp/npm-check.log" 2>&1 ||
  { cat "$tmp/npm-check.log"; fail "the npm package failed in the bundlers' apps or under Node"; }
grep -E '^(-- |npm-check)' "$tmp/npm-check.log" | sed 's/^/   /'

folder=brix-$version-web
mkdir "$tmp/web"
cp -r "$src/build-wasm/web" "$tmp/web/$folder"
cp "$src/doc/web-site-README.md" "$tmp/web/$folder/README.md"
web_zip=$dist/$folder.zip
zip_dir "$web_zip" "$tmp/web" "$folder"
made "$web_zip"
unzip -q "$web_zip" -d "$tmp/web-unpacked"
# The page's engine is the npm package's, whose id name was checked above.
for file in brix.js brix.wasm brix.worker.js; do
  cmp -s "$tmp/web-unpacked/$folder/$file" "$tmp/npm/node_modules/brix/$file" ||
    fail "the site's $file is not the npm package's"
done
# The page's own browser tests, on the unpacked site: it loads isolated, an
# analysis shows the engine thinking, and without the headers the service
# worker isolates it.
[ -d web/node_modules/playwright-core ] || (cd web && npm ci --no-audit --no-fund >/dev/null)
BRIX_WEB_SITE=$tmp/web-unpacked/$folder BRIX_WEB_SCREENSHOTS=$tmp/web-screenshots \
  timeout 300 node --test --test-name-pattern='loads|analysis|service worker isolates' web/test/page.test.mjs >"$tmp/web-test.log" 2>&1 ||
  { cat "$tmp/web-test.log"; fail "the page from $folder.zip failed in Chromium"; }
grep -E '^# (pass|fail)' "$tmp/web-test.log" | sed 's/^# /   page tests: /'
grep -qx '# pass 3' "$tmp/web-test.log" || fail "the page's tests did not all run"

echo "== SHA256SUMS"
(cd "$dist" && sha256sum -- brix* >SHA256SUMS && sha256sum -c --quiet SHA256SUMS)
cat "$dist/SHA256SUMS"
echo "-- release: $(find "$dist" -name "brix*" | wc -l) artefacts in $dist, all checked, in $((SECONDS - started)) s"
