#!/usr/bin/env bash
# Installs what is missing, builds the programs, starts the local gateway
# (gateway-sim) and the client pointed at it. The client runs on a demo
# profile inside build/demo/, so trying it never touches real settings.
# Extra arguments go to the client (for example -minimized).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh release

demo="$PWD/build/demo"
mkdir -p "$demo/gateway" "$demo/offers" "$demo/config" "$demo/data"

# A private CA and a server certificate for the local gateway's HTTPS side.
if [ ! -f "$demo/ca.pem" ]; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
    -subj "/CN=Sendora Demo CA" -keyout "$demo/ca.key" -out "$demo/ca.pem" 2>/dev/null
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -subj "/CN=127.0.0.1" -keyout "$demo/server.key" -out "$demo/server.csr" 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > "$demo/san.ext"
  openssl x509 -req -in "$demo/server.csr" -CA "$demo/ca.pem" -CAkey "$demo/ca.key" \
    -CAcreateserial -days 3650 -extfile "$demo/san.ext" -out "$demo/server.pem" 2>/dev/null
fi
[ -f "$demo/offers/offers.json" ] || echo '[]' > "$demo/offers/offers.json"

http_port="${SENDORA_GATEWAY_HTTP_PORT:-18080}"
https_port="${SENDORA_GATEWAY_HTTPS_PORT:-18443}"
build/tools/gateway-sim/gateway-sim --data "$demo/gateway" --port "$http_port" \
  --https-port "$https_port" --cert "$demo/server.pem" --key "$demo/server.key" \
  --offers "$demo/offers" --invalid-number 0000 > "$demo/gateway.out" 2> "$demo/gateway.err" &
gateway_pid=$!
trap 'kill "$gateway_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q '^listening' "$demo/gateway.out" 2>/dev/null && break
  kill -0 "$gateway_pid" 2>/dev/null || { cat "$demo/gateway.err" >&2; exit 1; }
  sleep 0.1
done
echo "Lokales Gateway: http://127.0.0.1:$http_port, https://127.0.0.1:$https_port (Protokoll: $demo/gateway/requests.jsonl)"

cat > build/client/konfig.ini <<INI
[gateway]
host=127.0.0.1
http_port=$http_port
https_port=$https_port
cafile=$demo/ca.pem
INI
cp build/client/konfig.ini build/cli/konfig.ini

export TAVRIN_CONFIG_DIR="$demo/config"
export TAVRIN_DATA_DIR="$demo/data"
export TAVRIN_MACHINE_CONFIG_DIR="$demo/machine"
if [ "$(build/cli/tavrinsms-cli settings get Apikey)" = "nicht gesetzt" ]; then
  echo "DEMO-KEY" | build/cli/tavrinsms-cli settings set Apikey -
  build/cli/tavrinsms-cli settings set SenderNr Sendora
  build/cli/tavrinsms-cli settings set useDataOK:MDB 1
fi

build/client/TavrinSMS "$@"
