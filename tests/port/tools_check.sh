#!/bin/sh
# The porting layer's tools on the test server, in a store of their own:
# tools_check.sh VXREGSVR VXREG VXCOM SERVER
set -u
regsvr=$1 reg=$2 com=$3 server=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export VX_REGISTRY="$dir/registry"
fail=0
check() { # check NAME EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
        fail=1
    fi
}

out=$("$regsvr" "$server")
check register "DllRegisterServer $server: 0x00000000" "$out"
out=$("$reg" 'HKEY_CLASSES_ROOT\VxTest.TestObj')
check store '[HKEY_CLASSES_ROOT\VxTest.TestObj]
@ = "Test Object"
[HKEY_CLASSES_ROOT\VxTest.TestObj\CLSID]
@ = "{5A1F0C10-0000-4000-8000-000000000004}"' "$out"

out=$("$com" VxTest.TestObj 'Add(2,40)' Value=5 value 'Echo("a, b")' 'Fire(3)' wait:20 \
      'Fail("bad thing")' 'Add(x,1)' Color)
rc=$?
check script 'Add(2,40) = 42
Value=5
value = 5
Echo("a, b") = 7, copy="a, b", length=4
event OnFired(code=3)
Fire(3) = empty
Fail("bad thing"): exception 0x80020009: bad thing
Add(x,1): failed 0x80020005 (type mismatch), argument 1
Color = 1' "$out"
check "script result" 1 "$rc"

out=$("$regsvr" -u "$server")
check unregister "DllUnregisterServer $server: 0x00000000" "$out"
out=$("$com" VxTest.TestObj Value 2>&1)
check gone "vxcom: VxTest.TestObj cannot be created: 0x800401F3 (no class of that name)" "$out"
out=$("$reg" 'HKEY_CLASSES_ROOT\VxTest.TestObj' 2>&1)
check "no key" 'vxreg: HKEY_CLASSES_ROOT\VxTest.TestObj: error 2 (no such key or value)' "$out"

printf 'damaged\n' > "$VX_REGISTRY"
out=$("$reg" 2>&1)
check damaged "vxreg: registry store $VX_REGISTRY is damaged: line 1: not a registry store" "$out"
out=$("$regsvr" "$server" 2>&1)
check "register into a damaged store" "DllRegisterServer $server: 0x800703F7 (the registry store cannot be used)
vxregsvr: registry store $VX_REGISTRY is damaged: line 1: not a registry store" "$out"

truncate -s 100M "$VX_REGISTRY"
out=$("$reg" 2>&1)
check "too large" "vxreg: registry store $VX_REGISTRY is too large: 104857600 bytes, more than the 64 MB a store may hold" "$out"
exit $fail
