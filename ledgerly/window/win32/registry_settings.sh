# Sourced by ledgerly's end-to-end tests under Wine: the four options as the registry holds
# them. The test defines fail MESSAGE.
settings='HKCU\Software\Ledgerly\Settings'

# The settings key's values as `wine reg query` lists them. One start of `wine reg` can fail
# on a busy machine and print nothing, which would read as every value missing: the query is
# tried again before its answer counts.
settings_listing() {
  local listing tries
  for tries in 1 2 3; do
    if listing=$(wine reg query "$settings" 2>/dev/null); then break; fi
    sleep 1
  done
  printf '%s\n' "$listing" | tr -d '\r'
}

# Checks the four values of the settings key, each the word or "missing", in one query.
expect_settings() {  # "Extensions File-Size Sub-Dirs Sorted" WHEN
  local listing got="" name value
  listing=$(settings_listing)
  for name in Extensions 'File Size' 'Sub Dirs' Sorted; do
    value=$(printf '%s\n' "$listing" | awk -v key="$name" '
      { line = $0; sub(/^[ \t]+/, "", line) }
      index(line, key) == 1 && substr(line, length(key) + 1) ~ /^[ \t]+REG_SZ/ {
        line = substr(line, length(key) + 1); sub(/^[ \t]+REG_SZ[ \t]*/, "", line)
        print line; found = 1 }
      END { if (!found) print "missing" }')
    got="$got${got:+ }$value"
  done
  [ "$got" = "$1" ] || fail "$2: the registry holds '$got', expected '$1'"
}
