#!/bin/sh
# Runs korvan_loader over Ethernet inside a private network namespace with a veth pair:
# the loader on "xldhost", and with mode "card" korvan_vcard answering on "xldcard" (mode
# "old-flash-card": a card of the older generation, answering every flash frame).
# usage: eth_namespace.sh card|old-flash-card|silent LOADER VCARD [loader arguments...]
# Exits 77 when no namespace or veth pair can be made here (the test then skips).
if [ $# -lt 3 ]; then
    sed -n '5s/^# //p' "$0" >&2
    exit 2
fi
if [ -z "$XLD_IN_NAMESPACE" ]; then
    unshare -n true 2>/dev/null || exit 77
    XLD_IN_NAMESPACE=1 exec unshare -n sh "$0" "$@"
fi
mode=$1 loader=$2 vcard=$3
shift 3
ip link set lo up 2>/dev/null
ip link add xldhost type veth peer name xldcard 2>/dev/null || exit 77
ip link set xldhost up && ip link set xldcard up || exit 77
card=
generation=
[ "$mode" = old-flash-card ] && generation=--old-flash
if [ "$mode" = card ] || [ -n "$generation" ]; then
    "$vcard" --eth xldcard $generation >"$KORVAN_VCARD_DIR/vcard.out" 2>&1 &
    card=$!
    tries=0
    until grep -q "korvan_vcard ready" "$KORVAN_VCARD_DIR/vcard.out" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -gt 100 ] && { kill $card; exit 77; }
        sleep 0.1
    done
fi
"$loader" -t eth -i xldhost "$@" </dev/null
status=$?
[ -n "$card" ] && kill $card && wait $card
exit $status
