#!/usr/bin/env bash
# The leaderboard past one machine, on loopback, from Debian's packages:
#   cluster.sh up SERVER DATA_DIR [SERVERS]   in the foreground; Ctrl-C stops all of it
#   cluster.sh down DATA_DIR                  stops one started elsewhere
# haproxy ends TLS on CLUSTER_HTTPS_PORT (8443) with a certificate made at the
# first start and serves plain HTTP on CLUSTER_HTTP_PORT (8080), balancing over
# SERVERS blockrise-server processes (3) on CLUSTER_SERVER_PORT (8101) and up.
# They find the Redis primary through three Sentinels; the primary has one
# replica, both fsync every write. A second start reuses the data, the
# secrets and the certificate (all owner-only under DATA_DIR) and the ports
# Redis and the Sentinels had. CLUSTER_SERVER_FLAGS adds flags to every server.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: cluster.sh up SERVER DATA_DIR [SERVERS] | cluster.sh down DATA_DIR" >&2
  exit 2
}

command=${1:-}
case "$command" in
  down)
    [ -n "${2:-}" ] || usage
    data=$2
    pid=$(cat "$data/run/cluster.pid" 2>/dev/null || true)
    if [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "cluster: none running from $data" >&2
      exit 0
    fi
    kill -TERM "$pid"
    # Redis waits up to 10 s for its replica before it stops.
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.1; done
    echo "cluster: $pid did not stop" >&2
    exit 1
    ;;
  up) ;;
  *) usage ;;
esac

server=${2:-}
if [ -z "$server" ] || [ -z "${3:-}" ]; then usage; fi
data=$(mkdir -p "$3" && cd "$3" && pwd)
servers=${4:-3}
[[ $servers =~ ^[1-9][0-9]?$ ]] || { echo "cluster: SERVERS is 1 to 99" >&2; exit 2; }
for program in haproxy redis-server redis-cli openssl; do
  command -v "$program" >/dev/null || PATH=$PATH:/usr/sbin command -v "$program" >/dev/null ||
    { echo "cluster: $program is missing; scripts/install-deps.sh server installs it" >&2; exit 1; }
done
PATH=$PATH:/usr/sbin

http_port=${CLUSTER_HTTP_PORT:-8080}
https_port=${CLUSTER_HTTPS_PORT:-8443}
server_port=${CLUSTER_SERVER_PORT:-8101}
read -r -a redis_ports <<<"${CLUSTER_REDIS_PORTS:-6391 6392}"
read -r -a sentinel_ports <<<"${CLUSTER_SENTINEL_PORTS:-26391 26392 26393}"
read -r -a server_flags <<<"${CLUSTER_SERVER_FLAGS:-}"
master=blockrise

umask 077
mkdir -p "$data/run"
chmod 700 "$data"
secrets=$data/secrets.json
"$server" --secrets "$secrets" --init-secrets
# The file is the server's own JSON; the password is hex.
password=$(sed -n 's/^ *"redis_password": *"\([0-9a-f]*\)".*/\1/p' "$secrets")
[ -n "$password" ] || { echo "cluster: no Redis password in $secrets" >&2; exit 1; }
export REDISCLI_AUTH=$password

# Redis and the Sentinels rewrite their own files as roles change, so they
# are written once; a later start keeps the ports they name.
# node_conf FILE PORTS I: FILE from stdin unless a start before wrote it; then
# PORTS[I] is the port FILE names.
# shellcheck disable=SC2034 # ports is the caller's array
node_conf() {
  local -n ports=$2
  mkdir -p "$(dirname "$1")"
  if [ -f "$1" ]; then
    ports[$3]=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$1")
  else
    cat >"$1"
  fi
}
for i in 0 1; do
  dir=$data/redis-$((i + 1))
  replica=
  [ "$i" -eq 0 ] || replica="replicaof 127.0.0.1 ${redis_ports[0]}"
  node_conf "$dir/redis.conf" redis_ports "$i" <<CONF
bind 127.0.0.1
protected-mode yes
port ${redis_ports[i]}
dir "$dir"
appendonly yes
appendfsync always
save ""
logfile "$dir/redis.log"
requirepass $password
masterauth $password
repl-diskless-sync-delay 0
$replica
CONF
done
for i in 0 1 2; do
  dir=$data/sentinel-$((i + 1))
  node_conf "$dir/sentinel.conf" sentinel_ports "$i" <<CONF
bind 127.0.0.1
port ${sentinel_ports[i]}
dir "$dir"
logfile "$dir/sentinel.log"
requirepass $password
sentinel sentinel-pass $password
sentinel monitor $master 127.0.0.1 ${redis_ports[0]} 2
sentinel auth-pass $master $password
sentinel down-after-milliseconds $master 1000
sentinel failover-timeout $master 10000
sentinel parallel-syncs $master 1
CONF
done
unset password

tls=$data/tls/cluster.pem
if [ ! -s "$tls" ]; then
  mkdir -p "$data/tls"
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 825 \
    -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 \
    -keyout "$data/tls/key.pem" -out "$data/tls/cert.pem" 2>/dev/null
  cat "$data/tls/cert.pem" "$data/tls/key.pem" >"$tls"
  rm -f "$data/tls/key.pem"
  echo "cluster: made a certificate for localhost, $data/tls/cert.pem" >&2
fi

sentinels=
for p in "${sentinel_ports[@]}"; do sentinels+=${sentinels:+,}127.0.0.1:$p; done
{
  cat <<CONF
global
  maxconn 4096
defaults
  mode http
  timeout connect 1s
  timeout client 30s
  timeout server 30s
  timeout http-request 5s
  timeout http-keep-alive 10s
  timeout queue 5s
  retries 2
  option redispatch 1
  retry-on conn-failure empty-response
frontend leaderboard
  bind 127.0.0.1:$http_port
  bind 127.0.0.1:$https_port ssl crt $tls
  # Only the address haproxy saw reaches the servers.
  http-request del-header X-Forwarded-For
  option forwardfor
  default_backend servers
backend servers
  balance leastconn
  option httpchk GET /api/v1/ready
  http-check expect status 200
CONF
  for ((n = 0; n < servers; n++)); do
    echo "  server s$((n + 1)) 127.0.0.1:$((server_port + n)) check inter 500ms fall 2 rise 2 maxconn 64"
  done
} >"$data/haproxy.cfg"

pids=()
stop() {
  trap - INT TERM EXIT
  # The servers first, Redis last, so nothing is cut off mid-write.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -TERM "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -f "$data"/run/*.pid
  echo "cluster: stopped" >&2
  exit 0
}
trap stop INT TERM EXIT
echo $$ >"$data/run/cluster.pid"

# start NAME LOG COMMAND...: runs it in the background, its pid in run/NAME.pid.
start() {
  local name=$1 log=$2
  shift 2
  "$@" >>"$log" 2>&1 &
  pids+=($!)
  echo $! >"$data/run/$name.pid"
}

# supervise_redis I: starts Redis I, and again a while after it ends, as a
# machine's service manager would. The while is longer than the Sentinels
# take to promote the replica, so they do rather than race it; and a Redis
# that comes back while another is the primary comes back as its replica,
# which the Sentinels would otherwise make it only seconds later.
restart_seconds=${CLUSTER_REDIS_RESTART_SECONDS:-5}
supervise_redis() {
  local i=$1 port=${redis_ports[$1]}
  (
    child=
    trap 'kill -TERM "$child" 2>/dev/null; wait "$child"; exit 0' TERM
    while :; do
      args=()
      for s in "${sentinel_ports[@]}"; do
        primary=$(redis-cli -p "$s" sentinel get-master-addr-by-name "$master" 2>/dev/null | tail -n 1) || true
        if [ -n "$primary" ]; then break; fi
      done
      # Before the Sentinels run, the primary they last named.
      [ -n "$primary" ] || primary=$(sed -n "s/^sentinel monitor $master [^ ]* \([0-9]*\) .*/\1/p" \
        "$data/sentinel-1/sentinel.conf")
      if [ -n "$primary" ] && [ "$primary" != "$port" ]; then args=(--replicaof 127.0.0.1 "$primary"); fi
      redis-server "$data/redis-$((i + 1))/redis.conf" "${args[@]}" >/dev/null 2>&1 &
      child=$!
      echo "$child" >"$data/run/redis-$port.pid"
      wait "$child" || true
      sleep "$restart_seconds" &
      child=$!
      wait "$child" || true
    done
  ) &
  pids+=($!)
}

# until_answers PORT WHAT: waits until the Redis or Sentinel on PORT answers.
until_answers() {
  for _ in $(seq 100); do
    redis-cli -p "$1" ping 2>/dev/null | grep -q PONG && return 0
    sleep 0.1
  done
  echo "cluster: $2 on $1 does not answer, see $data" >&2
  exit 1
}

for i in 0 1; do supervise_redis "$i"; done
for i in 0 1; do until_answers "${redis_ports[i]}" redis-server; done
for i in 0 1 2; do
  start "sentinel-${sentinel_ports[i]}" /dev/null redis-server "$data/sentinel-$((i + 1))/sentinel.conf" --sentinel
done
for i in 0 1 2; do until_answers "${sentinel_ports[i]}" sentinel; done
# Writes wait for a replica, so the servers start once one has the primary's data.
replica_up() {
  for p in "${redis_ports[@]}"; do
    redis-cli -p "$p" info replication 2>/dev/null | grep -q '^master_link_status:up' && return 0
  done
  return 1
}
for _ in $(seq 300); do replica_up && break; sleep 0.1; done
replica_up || echo "cluster: no replica has the primary's data yet; writes stay pending until one does" >&2
for ((n = 0; n < servers; n++)); do
  port=$((server_port + n))
  start "server-$port" "$data/server-$port.log" "$server" --secrets "$secrets" --port "$port" \
    --sentinels "$sentinels" --sentinel-master "$master" --wait-replicas 1 --wait-ms 1000 \
    --trusted-proxies 127.0.0.1 --connections-per-address 4096 --static web/dist "${server_flags[@]}"
done
start haproxy "$data/haproxy.log" haproxy -db -f "$data/haproxy.cfg"

ready() {
  local status
  exec 3<>"/dev/tcp/127.0.0.1/$http_port" || return 1
  printf 'GET /api/v1/ready HTTP/1.0\r\n\r\n' >&3
  read -r -t 2 _ status _ <&3 || status=
  exec 3<&-
  [ "$status" = 200 ]
}
for _ in $(seq 300); do
  if ready 2>/dev/null; then
    echo "cluster: ready on http://127.0.0.1:$http_port and https://127.0.0.1:$https_port;" \
      "$servers servers, Redis on ${redis_ports[*]}, Sentinels on ${sentinel_ports[*]}" >&2
    break
  fi
  sleep 0.1
done
[ -f web/dist/index.html ] || echo "cluster: web/dist has no page yet; \`make web\` builds it" >&2
wait
