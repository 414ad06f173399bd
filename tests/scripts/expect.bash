# What the scripts' checks share: `check WHAT EXPECTED FOUND` says ok or FAIL, and any FAIL sets
# $failed, the check's status, to 1.
failed=0
check() { # WHAT EXPECTED FOUND
    if [[ $2 == "$3" ]]; then echo "ok: $1"; else echo "FAIL: $1: '$3', not '$2'"; failed=1; fi
}
