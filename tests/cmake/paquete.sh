#!/usr/bin/env bash
# The Debian package as the README makes it, checked by Debian's own
# lintian: no error and no warning. Its binaries are stripped, and it
# carries its copyright, changelog and manual pages.
#
# paquete.sh BUILD
set -euo pipefail
build=$1

if ! command -v lintian >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "Sin lintian o dpkg-dev: no se comprueba el paquete"
  exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
deb=$(find "$tmp" -maxdepth 1 -name 'parvel_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "FALLO: cpack no hizo el paquete"; cat "$tmp/cpack.log"; exit 1; }

fallos=0
falla() { echo "FALLO: $*"; fallos=$((fallos + 1)); }

contenido=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/share/doc/parvel/copyright ./usr/share/doc/parvel/changelog.gz \
         ./usr/share/man/man1/parvel.1.gz ./usr/share/man/man1/parvel-jet.1.gz \
         ./usr/bin/parvel ./usr/bin/parvel-jet; do
  grep -qxF "$f" <<<"$contenido" || falla "el paquete no lleva $f"
done

dpkg-deb -x "$deb" "$tmp/raiz"
while read -r f; do
  if file -b "$f" | grep -q 'not stripped'; then falla "sin despojar: ${f#"$tmp"/raiz}"; fi
done < <(find "$tmp/raiz" -type f \( -name '*.so*' -o -path '*/bin/*' \))

# Errors and warnings fail; information and pedantic tags are shown.
lintian --no-cfg --display-info "$deb" >"$tmp/lintian.log" 2>&1 || true
cat "$tmp/lintian.log"
if grep -qE '^[EW]: ' "$tmp/lintian.log"; then
  falla "lintian informa de errores o avisos"
fi

[ "$fallos" = 0 ] || exit 1
echo "Paquete correcto"
