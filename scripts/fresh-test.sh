#!/usr/bin/env bash
# Runs the README's test command as a newcomer would: in a fresh Debian 12
# root made by debootstrap (minbase, plus git and sudo only), on a clean
# clone of the committed state (HEAD) of this checkout, as a user who may use
# sudo. Nothing is cached between runs: every run starts from a new root.
#   sudo scripts/fresh-test.sh [COMMAND]     (default: ./scripts/test.sh)
# COMMAND runs in the clone, for example ./scripts/build.sh. The Debian
# mirror is the one this machine's apt sources use. KEEP_ROOT=1 keeps the
# root for a look afterwards; FRESH_ROOT_PARENT chooses where it is made
# (default /var/tmp; it needs about 8 GB).
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
command_in_root="${1:-./scripts/test.sh}"
suite=bookworm
user=newcomer

[ "$(id -u)" -eq 0 ] || { echo "fresh-test: needs root (debootstrap, chroot, mount): sudo $0" >&2; exit 2; }
if ! command -v debootstrap >/dev/null; then
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

# The machine's own Debian sources: "URI SUITE..." for every enabled entry,
# from one-line lists and from deb822 .sources files.
host_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                       line = $i; for (j = i + 1; j <= NF && $j !~ /^(main|contrib|non-free)/; j++) line = line " " $j
                       print line }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'function flush() { if (deb && enabled && uris != "") { n = split(uris, u, " "); for (k = 1; k <= n; k++) print u[k] " " suites }
                            deb = 0; enabled = 1; uris = ""; suites = "" }
         BEGIN { enabled = 1 }
         /^[ \t]*#/ { next }
         /^[ \t]*$/ { flush(); next }
         tolower($1) == "types:" { for (k = 2; k <= NF; k++) if ($k == "deb") deb = 1 }
         tolower($1) == "enabled:" { enabled = (tolower($2) != "no") }
         tolower($1) == "uris:" { $1 = ""; uris = $0 }
         tolower($1) == "suites:" { $1 = ""; suites = $0 }
         END { flush() }' "$f"
  done
}
sources="$(host_sources)"
mirror="$(awk -v s="$suite" '{ for (k = 2; k <= NF; k++) if ($k == s) { print $1; exit } }' <<<"$sources")"
security="$(awk -v s="$suite-security" '{ for (k = 2; k <= NF; k++) if ($k == s) { print $1; exit } }' <<<"$sources")"
[ -n "$mirror" ] || { echo "fresh-test: no '$suite' entry in this machine's apt sources" >&2; exit 2; }

commit="$(git -C "$src" rev-parse HEAD)"
parent="${FRESH_ROOT_PARENT:-/var/tmp}"
root="$(mktemp -d "$parent/pzcps-fresh.XXXXXX")"
chmod 0755 "$root" # its /: mktemp made it for root alone
mounted=()

cleanup() {
  local status=$? i
  # Processes the run left behind inside the root would keep its mounts busy.
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null || true
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  if grep -q " $root/" /proc/mounts; then
    echo "fresh-test: still mounted below $root; left in place" >&2
    status=1
  elif [ "${KEEP_ROOT:-0}" = 1 ]; then
    echo "fresh-test: root kept at $root"
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

elapsed() { local s=$(($(date +%s) - $1)); printf '%dm%02ds' $((s / 60)) $((s % 60)); }
start=$(date +%s)
echo "fresh-test: Debian $suite root in $root (commit ${commit:0:12})"
debootstrap --variant=minbase --include=git,sudo "$suite" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
  tail -n 40 "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
echo "fresh-test: root made in $(elapsed "$start")"

# The root's apt uses the same mirror (and security archive) as this machine,
# and this machine's network settings for apt (proxy, index validity).
{
  echo "deb $mirror $suite main"
  echo "deb $mirror $suite-updates main"
  [ -z "$security" ] || echo "deb $security $suite-security main"
} >"$root/etc/apt/sources.list"
grep -hsE '^[[:space:]]*Acquire::' /etc/apt/apt.conf /etc/apt/apt.conf.d/* >"$root/etc/apt/apt.conf.d/99host-network" || true
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
cp /etc/hosts "$root/etc/hosts"

# A newcomer: an ordinary user who may use sudo, with the project cloned.
chroot "$root" useradd --create-home --shell /bin/bash "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
chmod 0440 "$root/etc/sudoers.d/$user"
git clone --quiet --no-local "$src" "$root/home/$user/pzcps"
git -C "$root/home/$user/pzcps" checkout --quiet --detach "$commit"
chroot "$root" chown -R "$user:$user" "/home/$user/pzcps"

# Each mount is listed before it is made, so that cleanup() also meets one
# that was half made; unmounting what is not mounted is harmless.
mounted+=("$root/proc"); mount -t proc proc "$root/proc"
mounted+=("$root/sys"); mount --bind /sys "$root/sys"
mounted+=("$root/dev"); mount --bind /dev "$root/dev"
mounted+=("$root/dev/pts"); mount --bind /dev/pts "$root/dev/pts"
if mountpoint -q /dev/shm; then mounted+=("$root/dev/shm"); mount --bind /dev/shm "$root/dev/shm"; fi

echo "fresh-test: running $command_in_root"
run_start=$(date +%s)
chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8 TERM=dumb \
  sudo -u "$user" -H bash -lc "cd /home/$user/pzcps && $command_in_root" && run_status=0 || run_status=$?
echo "fresh-test: $command_in_root ended with status $run_status after $(elapsed "$run_start") (whole run $(elapsed "$start"))"
exit "$run_status"
