#!/usr/bin/env bash
# Runs a command with a real ngircd listening on 127.0.0.1 for it, its port
# in ZEPH_TEST_IRC_PORT, and stops the server afterwards. For the Windows
# test programs under Wine, which cannot start the Linux server themselves.
set -uo pipefail
ngircd=/usr/sbin/ngircd
if [[ ! -x $ngircd ]]; then
  echo "ngircd is not installed" >&2
  exec "$@"
fi
dir=$(mktemp -d)
pid=""
stop() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap stop EXIT

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# A port another program has taken makes the server exit: then the next.
for _ in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 40000))
  listening "$port" && continue
  cat >"$dir/ngircd.conf" <<CONF
[Global]
Name = irc.test
Info = Zephlora test server
Listen = 127.0.0.1
Ports = $port
MotdPhrase = welcome
AdminInfo1 = test
AdminInfo2 = test
AdminEMail = test@irc.test
[Limits]
MaxNickLength = 30
PingTimeout = 600
PongTimeout = 60
MaxJoins = 50
[Options]
PAM = no
DNS = no
Ident = no
CONF
  "$ngircd" -n -f "$dir/ngircd.conf" >"$dir/ngircd.log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    listening "$port" && break 2
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
done
if [[ -z $pid ]]; then
  echo "ngircd did not start:" >&2
  cat "$dir/ngircd.log" >&2
fi
ZEPH_TEST_IRC_PORT=${pid:+$port} "$@"
