#!/usr/bin/env bash
# serve.sh SERVER DATA_DIR PORT REDIS_PORT: Debian's redis-server with its data
# in DATA_DIR/redis, then the leaderboard server on 127.0.0.1:PORT in the
# foreground, serving web/dist. Ctrl-C stops both. The secrets file
# DATA_DIR/secrets.json (owner-only) is made at the first start.
set -euo pipefail
cd "$(dirname "$0")/.."

server=${1:?usage: serve.sh SERVER DATA_DIR PORT REDIS_PORT}
data=$(mkdir -p "${2:?}" && cd "$2" && pwd)
port=${3:?}
redis_port=${4:?}
secrets=$data/secrets.json

"$server" --secrets "$secrets" --init-secrets
# The file is the server's own JSON; the password is hex.
password=$(sed -n 's/^ *"redis_password": *"\([0-9a-f]*\)".*/\1/p' "$secrets")
[ -n "$password" ] || { echo "serve: no Redis password in $secrets" >&2; exit 1; }

# The data, the log and the configuration (with the password) are the owner's alone.
mkdir -p "$data/redis"
chmod 700 "$data/redis"
if [ -e "$data/redis/redis.log" ]; then chmod 600 "$data/redis/redis.log"; fi
conf=$data/redis/redis.conf
rm -f "$conf"
(
  umask 077
  cat >"$conf" <<CONF
bind 127.0.0.1
protected-mode yes
port $redis_port
dir "$data/redis"
appendonly yes
appendfsync always
save ""
logfile "$data/redis/redis.log"
requirepass $password
CONF
)
unset password

redis_pid=
server_pid=
stop() {
  trap - INT TERM EXIT
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -n "$redis_pid" ] && kill "$redis_pid" 2>/dev/null && wait "$redis_pid" 2>/dev/null
  exit 0
}
trap stop INT TERM EXIT

(umask 077 && exec redis-server "$conf") &
redis_pid=$!
for _ in $(seq 100); do
  grep -q "Ready to accept connections" "$data/redis/redis.log" 2>/dev/null && break
  kill -0 "$redis_pid" 2>/dev/null || { echo "serve: redis-server failed, see $data/redis/redis.log" >&2; exit 1; }
  sleep 0.1
done
echo "serve: redis-server on 127.0.0.1:$redis_port, data in $data/redis" >&2

[ -f web/dist/index.html ] || echo "serve: web/dist has no page yet; \`make web\` builds it" >&2
"$server" --secrets "$secrets" --port "$port" --redis-port "$redis_port" --static web/dist &
server_pid=$!
wait "$server_pid"
