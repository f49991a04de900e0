#!/usr/bin/env bash
# Writes the interface's pictures (resources/images) from the picture table
# resources/images/icons.tsv: fetches the pinned version of the icon set with npm, checks the
# package against the pinned integrity hash, and lets scripts/icons.py copy and compose the
# pictures, with the set's licence beside them. The pictures are committed: a build needs no
# npm. Run it again after changing the table.
set -euo pipefail

version=3.57.0
integrity=sha512-hopwQR9//iYIT/f6eyoDuXRkE2T9HuaX7EnAWytzEXlzCDll4OC676pPLiUsnNwg0WuLO1YHPvkUlDZ3wwE3Ow==

root="$(cd "$(dirname "$0")/.." && pwd)"
images="$root/resources/images"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "@tabler/icons@$version" > /dev/null)
tarball="$work/tabler-icons-$version.tgz"
actual="sha512-$(openssl dgst -sha512 -binary "$tarball" | base64 -w0)"
if [ "$actual" != "$integrity" ]; then
    echo "fetch-icons: @tabler/icons $version does not match its pinned hash" >&2
    echo "  expected $integrity" >&2
    echo "  got      $actual" >&2
    exit 1
fi
tar -xzf "$tarball" -C "$work"

python3 "$root/scripts/icons.py" "$work/package" "$images/icons.tsv" "$images"
cp "$work/package/LICENSE" "$images/LICENSE"
