#!/usr/bin/env bash
# Installs those of the Debian packages named that are missing:
#   scripts/apt-install.sh PACKAGE...
# As root it runs apt-get, waiting for the dpkg lock while another apt or dpkg
# holds it; otherwise it prints the command to run and fails.
set -euo pipefail

# A package counts as there once its files are: while another install runs it
# may be unpacked, half-configured or waiting on triggers, and still works.
missing=()
for p in $(printf '%s\n' "$@" | sort -u); do
  case "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)" in
    installed | triggers-pending | triggers-awaited | half-configured | unpacked) ;;
    *) missing+=("$p") ;;
  esac
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

lock_seconds=${DPKG_LOCK_TIMEOUT:-600}
apt_get=(apt-get -q -o "DPkg::Lock::Timeout=$lock_seconds")
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  ${apt_get[*]} update && DEBIAN_FRONTEND=noninteractive ${apt_get[*]} install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

# apt-get update takes the lists lock at once whatever DPkg::Lock::Timeout
# says, so it is tried again while another apt holds that lock.
update() {
  local waited=0 out
  until out=$("${apt_get[@]}" update 2>&1); do
    local holder
    holder=$(grep -o 'Could not get lock .*' <<<"$out" | head -1) || true
    if [ -z "$holder" ] || [ "$waited" -ge "$lock_seconds" ]; then
      echo "$out" >&2
      return 1
    fi
    [ "$waited" -gt 0 ] || echo "install-deps: waiting up to $lock_seconds s: ${holder#Could not get }" >&2
    sleep 5
    waited=$((waited + 5))
  done
  echo "$out"
}

echo "Installing: ${missing[*]}" >&2
echo "(apt-get waits up to $lock_seconds s for the dpkg lock while another apt or dpkg holds it;" \
  "DPKG_LOCK_TIMEOUT=SECONDS changes that)" >&2
export DEBIAN_FRONTEND=noninteractive
update
"${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
