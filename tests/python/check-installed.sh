#!/usr/bin/env bash
# Installs only the Python package, as python3-sorivant holds it, into a
# scratch prefix and runs the tests against that copy alone.
set -euo pipefail
cmake=$1 build=$2 scratch=$3 python_dir=$4
shift 4
rm -rf "$scratch"
"$cmake" --install "$build" --prefix "$scratch" --component python >/dev/null
package=$scratch/$python_dir
[ -f "$package/sorivant/__init__.py" ] || { echo "FAIL: no package in $package" >&2; exit 1; }
export PYTHONPATH=$package
where=$("${1}" -c 'import sorivant; print(sorivant.__file__)')
[ "$where" = "$package/sorivant/__init__.py" ] || { echo "FAIL: imported $where" >&2; exit 1; }
exec "$@"
