#!/usr/bin/env bash
# Serves a built content tree and a remote configuration document with nginx, in the foreground:
# fills quiltra.conf.in into PREFIX/quiltra.conf and runs nginx with that prefix (its pid file, logs
# and temporary folders stay below it). Ctrl-C or SIGTERM stops it.
#   deploy/nginx/serve.sh --root DIR [--remote-config FILE] [--listen ADDR:PORT] [--prefix DIR]
# Defaults: --listen 127.0.0.1:8080, --prefix a fresh folder under /tmp; without --remote-config the
# document's address answers 404 and the game keeps its defaults.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

usage() {
  echo "usage: $0 --root DIR [--remote-config FILE] [--listen ADDR:PORT] [--prefix DIR]" >&2
  exit 2
}

root="" remote="" listen="127.0.0.1:8080" prefix=""
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --root) root="$2" ;;
    --remote-config) remote="$2" ;;
    --listen) listen="$2" ;;
    --prefix) prefix="$2" ;;
    *) usage ;;
  esac
  shift 2
done
[ -n "$root" ] || usage
[ -d "$root" ] || { echo "$0: no content folder at $root" >&2; exit 2; }
listen_form='^[][0-9A-Za-z.:-]+$' # address:port, [v6]:port or a port
[[ "$listen" =~ $listen_form ]] || { echo "$0: bad --listen $listen" >&2; exit 2; }

nginx_bin="$(command -v nginx || true)"
[ -n "$nginx_bin" ] || [ ! -x /usr/sbin/nginx ] || nginx_bin=/usr/sbin/nginx
[ -n "$nginx_bin" ] || { echo "$0: nginx is not installed (scripts/setup.sh installs it)" >&2; exit 127; }

[ -n "$prefix" ] || prefix="$(mktemp -d /tmp/quiltra-nginx.XXXXXX)"
mkdir -p "$prefix/logs" "$prefix/temp"
root="$(cd "$root" && pwd)"
prefix="$(cd "$prefix" && pwd)"
if [ -n "$remote" ]; then
  remote="$(cd "$(dirname "$remote")" && pwd)/$(basename "$remote")"
else
  remote="$prefix/no-remote-config.json"
fi

# The paths go into quoted nginx strings: a quote, a backslash, "$" (a variable there) or a line
# break would change what the configuration says, so such paths are refused.
for path in "$root" "$remote" "$prefix"; do
  case "$path" in
    *[\"\\\$]* | *$'\n'*) echo "$0: the path '$path' holds a character nginx would read as syntax" >&2; exit 2 ;;
  esac
done
sed_value() { printf '%s' "$1" | sed 's/[&|]/\\&/g'; }

# Run as root, nginx hands the requests to unprivileged workers: they run as the owner of the
# content tree, who can read it (nginx's default, nobody, may not).
user=""
[ "$(id -u)" -ne 0 ] || user="user $(stat -c %U "$root") $(stat -c %G "$root");"

sed -e "s|@USER@|$(sed_value "$user")|" \
    -e "s|@LISTEN@|$(sed_value "$listen")|" \
    -e "s|@CONTENT_ROOT@|$(sed_value "$root")|" \
    -e "s|@REMOTE_CONFIG@|$(sed_value "$remote")|" \
    "$here/quiltra.conf.in" > "$prefix/quiltra.conf"

echo "serving $root at http://$listen/quiltracontent/ and $remote at http://$listen/remote_config.json"
echo "nginx prefix $prefix (logs/access.log, logs/error.log)"
exec "$nginx_bin" -p "$prefix/" -c quiltra.conf -e logs/error.log
