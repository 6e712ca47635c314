#!/usr/bin/env bash
# The README's Apache files on a copy of Debian's own apache2 configuration
# tree, with the default site and its index.html left in place: "/" must
# answer with the start page. The copy is made from the package's files and
# the links are made by the package's own a2enmod/a2enconf/a2ensite, pointed
# at the copy; the machine's /etc/apache2 is only read, never changed.
#
# usage: debian_apache_test.sh MODULE.so MAKE_EXAMPLE SOURCE_DIR
set -euo pipefail

module=$(realpath "$1")
make_example=$(realpath "$2")
source_dir=$(realpath "$3")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in /usr/sbin/apache2 /usr/sbin/a2enmod /usr/sbin/a2dismod /usr/sbin/a2enconf /usr/sbin/a2ensite curl dpkg-deb; do
  command -v "$tool" >/dev/null || fail "$tool is missing: Debian's apache2 package is needed (scripts/install-deps.sh)"
done

work=$(mktemp -d /tmp/mard-debian-apache.XXXXXX)
chmod 755 "$work"  # Apache's children run as www-data when the test runs as root
pid=
cleanup() {
  local rc=$?
  if [[ -n $pid ]]; then
    kill -TERM -- "-$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if ((rc != 0)) && [[ -f $work/log/error.log ]]; then
    echo "--- Apache's error log" >&2
    cat "$work/log/error.log" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# --- The README shows the two files as they are kept in config/apache2.
readme_block() {  # the first code block after the line that names $1
  awk -v name="$1" '
    index($0, "`" name "`:") == 1 { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$source_dir/README.md"
}
for file in mods-available/marddso.load conf-available/mardelle.conf; do
  diff -u "$source_dir/config/apache2/$file" <(readme_block "/etc/apache2/$file") >&2 ||
    fail "README.md shows /etc/apache2/$file other than config/apache2/$file"
done

# --- The package's pristine files: from the archives apt downloaded when
# they are still in its cache, else the installed ones when dpkg finds them
# unchanged (an administrator may have edited /etc/apache2).
pristine=$work/pristine
mkdir -p "$pristine"
archive() {
  local pkg=$1 version
  version=$(dpkg-query -W -f='${Version}' "$pkg" 2>/dev/null) || return 1
  compgen -G "/var/cache/apt/archives/${pkg}_${version//:/%3a}_*.deb" | head -n 1
}
if deb=$(archive apache2) && data_deb=$(archive apache2-data) && [[ -n $deb && -n $data_deb ]]; then
  dpkg-deb -x "$deb" "$pristine"
  dpkg-deb -x "$data_deb" "$pristine"
  echo "package files from $deb and $data_deb"
else
  changed=$(dpkg --verify apache2 apache2-data | grep -E ' (/etc/apache2/|/usr/share/apache2/default-site/)' || true)
  [[ -z $changed ]] || fail "the installed apache2 configuration differs from the package's, and apt's cache holds no archive of it:
$changed"
  mkdir -p "$pristine/etc" "$pristine/usr/share/apache2"
  cp -a /etc/apache2 "$pristine/etc/"
  cp -a /usr/share/apache2/default-site "$pristine/usr/share/apache2/"
  echo "package files from the installed, unchanged /etc/apache2"
fi

etc=$work/etc/apache2
mkdir -p "$etc"/{mods-enabled,conf-enabled,sites-enabled} "$work"/{state,run,lock,log,www/html}
for item in apache2.conf ports.conf envvars magic mods-available conf-available sites-available; do
  cp -a "$pristine/etc/apache2/$item" "$etc/"
done
# The package's first install copies the default site's page into the document root.
cp "$pristine/usr/share/apache2/default-site/index.html" "$work/www/html/index.html"

# The a2* tools act on the copy: its folders, its envvars, its own state.
export APACHE_CONFDIR=$etc APACHE_STATE_DIRECTORY=$work/state
a2() { "/usr/sbin/$1" -q "${@:2}" >/dev/null; }
# What the package's first install enables.
a2 a2enmod mpm_event
a2 a2enmod authz_host auth_basic access_compat authn_file authz_user alias dir autoindex \
  env mime negotiation setenvif filter deflate status reqtimeout
a2 a2enconf charset localized-error-pages other-vhosts-access-log security serve-cgi-bin
a2 a2ensite 000-default
[[ -L $etc/mods-enabled/dir.load && -L $etc/sites-enabled/000-default.conf ]] ||
  fail "a2enmod/a2ensite made no links in the copy"

# --- The README's steps: its two files (the module where this build keeps
# it), then its a2dismod/a2enmod/a2enconf line.
sed "s#/usr/lib/mardelle/MardDSO.so#$module#" "$source_dir/config/apache2/mods-available/marddso.load" \
  >"$etc/mods-available/marddso.load"
cp "$source_dir/config/apache2/conf-available/mardelle.conf" "$etc/conf-available/mardelle.conf"
a2 a2dismod mpm_event
a2 a2enmod mpm_worker marddso
a2 a2enconf mardelle

# --- The site the module serves: the example application.
"$make_example" "$work/site" --port 8000 >/dev/null
chmod -R a+rX "$work/site"
export MARDELLE_SYSTEM_DIR=$work/site/system

# --- What the test changes in the copy, as an administrator moving the
# default site does: its port, and its document root (here inside the copy).
edit() {  # file, sed expression, the text that must be there afterwards
  sed -i "$2" "$1"
  grep -qF -- "$3" "$1" || fail "$(basename "$1") no longer reads as expected: $3 not made"
}
# Apache runs from a copy of its program, so a module start failure's
# ".err" file lands here rather than in /usr/sbin.
mkdir -p "$work/bin"
cp /usr/sbin/apache2 "$work/bin/apache2"
export APACHE_RUN_USER=www-data APACHE_RUN_GROUP=www-data APACHE_PID_FILE=$work/run/apache2.pid \
  APACHE_RUN_DIR=$work/run APACHE_LOCK_DIR=$work/lock APACHE_LOG_DIR=$work/log LANG=C
edit "$etc/apache2.conf" "s#<Directory /var/www/>#<Directory $work/www/>#" "<Directory $work/www/>"
edit "$etc/sites-available/000-default.conf" "s#DocumentRoot /var/www/html#DocumentRoot $work/www/html#" \
  "DocumentRoot $work/www/html"
cp "$etc/ports.conf" "$work/ports.conf.orig"
cp "$etc/sites-available/000-default.conf" "$work/000-default.conf.orig"

# A port that nothing answers on; Apache failing to bind it is tried again.
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
started=
for attempt in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 40000))
  port_free "$port" || continue
  cp "$work/ports.conf.orig" "$etc/ports.conf"
  cp "$work/000-default.conf.orig" "$etc/sites-available/000-default.conf"
  edit "$etc/ports.conf" "s#^Listen 80\$#Listen 127.0.0.1:$port#" "Listen 127.0.0.1:$port"
  edit "$etc/sites-available/000-default.conf" "s#<VirtualHost \*:80>#<VirtualHost *:$port>#" \
    "<VirtualHost *:$port>"
  "$work/bin/apache2" -d "$etc" -f "$etc/apache2.conf" -t >/dev/null 2>"$work/configtest" ||
    fail "Apache refuses the configuration: $(cat "$work/configtest")"
  setsid "$work/bin/apache2" -d "$etc" -f "$etc/apache2.conf" -DFOREGROUND >>"$work/log/console" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    if ! port_free "$port"; then started=1; break; fi
    sleep 0.1
  done
  [[ -n $started ]] && break
  wait "$pid" 2>/dev/null || true
  pid=
  grep -q "Address already in use" "$work/log/console" "$work/log/error.log" 2>/dev/null ||
    fail "Apache did not start: $(cat "$work/log/console")"
done
[[ -n $started ]] || fail "no free port found for Apache"

# --- The stock tree is really there: mod_dir loaded, the default page in place.
[[ -f $work/www/html/index.html && -L $etc/mods-enabled/dir.conf ]] || fail "the default site is not in place"
grep -q "DirectoryIndex index.html" "$etc/mods-enabled/dir.conf" || fail "dir.conf names no index.html"

get() {  # path, file for the body; prints the status
  curl -sS -o "$2" -w '%{http_code}' --max-time 20 "http://127.0.0.1:$port$1"
}
status=$(get / "$work/root.html")
[[ $status == 200 ]] || fail "/ answered $status: $(cat "$work/root.html")"
grep -q '<title>Welcome to Mardelle</title>' "$work/root.html" ||
  fail "/ did not answer with the start page: $(head -c 400 "$work/root.html")"

# The session goes on at the address its form names.
action=$(grep -o 'action="/EXEC/[^"]*"' "$work/root.html" | head -n 1 | cut -d'"' -f2)
[[ -n $action ]] || fail "the start page names no session address"
status=$(get "$action" "$work/again.html")
[[ $status == 200 ]] || fail "$action answered $status"
grep -q '<title>Welcome to Mardelle</title>' "$work/again.html" || fail "$action did not answer with the start page"

echo "ok: / and $action answer with the start page on port $port"
